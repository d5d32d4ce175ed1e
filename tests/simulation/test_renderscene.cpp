// The photo-realistic scene's writers: the RIB text of the default scene and of a fixture scene
// byte for byte against golden files (MIRVEX_REGENERATE_GOLDEN=1 rewrites them), the POV-Ray text
// of the same fixture, and the triangles taken from the 3D view's mesh.
#include "simulation/renderscene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares text with the golden file name, or rewrites it when asked to.
void ExpectGolden(const std::string& text, const char* name)
{
    const fs::path golden = fs::path(MIRVEX_TEST_DATA_DIR) / "simulation" / name;
    if (std::getenv("MIRVEX_REGENERATE_GOLDEN") != nullptr) {
        fs::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << text;
        GTEST_SKIP() << "regenerated " << golden;
    }
    EXPECT_EQ(text, ReadText(golden)) << "the scene text changed: " << name;
}

// A 1024 × 768 picture, a turned and shifted camera, one stock triangle and one cut's triangle.
CRenderScene FixtureScene()
{
    CRenderScene scene;
    scene.width = 1024;
    scene.height = 768;
    scene.camera.zoom = 2.0f;
    scene.camera.panX = 0.5f;
    scene.camera.panY = -0.25f;
    scene.camera.yaw = 30.0f;
    scene.camera.pitch = -10.0f;
    scene.stockTriangles = {{-1.0, -0.5, 0.0}, {1.0, -0.5, 0.0}, {1.0, 0.5, 0.0}};
    scene.cutSolids = {{{-0.25, -0.25, 0.1}, {0.25, -0.25, 0.1}, {0.1, 1.0 / 3.0, 0.1}}};
    return scene;
}

TEST(RibScene, TheDefaultSceneIsNineteenLines)
{
    const std::string text = WriteRibScene(CRenderScene{});
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 19);
    EXPECT_EQ(text.find("Polygon"), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    ExpectGolden(text, "default.rib");
}

TEST(RibScene, TheFixtureSceneIsWrittenAsItsGoldenFile)
{
    const std::string text = WriteRibScene(FixtureScene());
    for (const char* line :
         {"Format 1024 768 1\n", "Scale 2.000000 2.000000 2.000000\n",
          "Translate 0.500000 -0.250000 10.000000\n",
          "Rotate 30.000000 0.000000 1.000000 0.000000\n",
          "Rotate -10.000000 1.000000 0.000000 0.000000\n", "Color[1.000000 0.000000 0.000000]\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The winding is reversed: C, B, A.
    EXPECT_NE(text.find("Polygon \"P\" [1.000000 0.500000 0.000000 1.000000 -0.500000 0.000000 "
                        "-1.000000 -0.500000 0.000000]\n"),
              std::string::npos);
    ExpectGolden(text, "fixture.rib");
}

TEST(RibScene, NumbersIgnoreTheLocale)
{
    // A decimal comma in the C library's numeric locale must not reach the file.
    const char* comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const std::string text = WriteRibScene(FixtureScene());
    if (comma != nullptr) std::setlocale(LC_NUMERIC, "C");
    EXPECT_NE(text.find("Scale 2.000000 2.000000 2.000000\n"), std::string::npos);
}

TEST(PovRayScene, TheFixtureSceneIsWrittenAsItsGoldenFile)
{
    const std::string text = WritePovRayScene(FixtureScene());
    EXPECT_NE(text.find("orthographic"), std::string::npos);
    // One mesh for the stock and one for the cut.
    std::size_t meshes = 0;
    for (std::size_t at = text.find("mesh {"); at != std::string::npos;
         at = text.find("mesh {", at + 1))
        ++meshes;
    EXPECT_EQ(meshes, 2U);
    ExpectGolden(text, "fixture.pov");
}

TEST(RenderSceneFromMesh, SubsetsBecomeTheStockAndTheCutSolids)
{
    CStockMesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0.5f}};
    mesh.indices = {0, 1, 2, 1, 3, 2, 0, 1, 3};
    mesh.attributes = {0, 2, 0};
    CRenderScene scene;
    scene.stockTriangles = {{9, 9, 9}};
    FillRenderSceneFromMesh(scene, mesh);
    ASSERT_EQ(scene.stockTriangles.size(), 6U);
    EXPECT_EQ(scene.stockTriangles[5].x, 1.0);
    EXPECT_EQ(scene.stockTriangles[5].z, 0.5);
    // Cut 1 left no surface; cut 2's triangle is solid 1.
    ASSERT_EQ(scene.cutSolids.size(), 2U);
    EXPECT_TRUE(scene.cutSolids[0].empty());
    ASSERT_EQ(scene.cutSolids[1].size(), 3U);
    EXPECT_EQ(scene.cutSolids[1][1].z, 0.5);
}

}  // namespace
