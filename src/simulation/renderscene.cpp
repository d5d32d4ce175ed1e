#include "simulation/renderscene.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace {

// The scene both writers describe: its lights and the surfaces of the stock and the cuts.
struct CLight
{
    double intensity = 0.0;
    std::array<double, 3> from{};
};
constexpr double kAmbientIntensity = 0.55;
constexpr CLight kDistantLight{1.0, {-3.0, 3.0, -3.0}};
// A red light.
constexpr CLight kSpotLight{1.1, {0.0, 0.0, -2.0}};
// RenderMan reads the cone angle in radians: 5 is wider than a half turn, so the spot light
// lights every direction.
constexpr double kSpotConeAngle = 5.0;
constexpr double kMetalSpecular = 0.75;
constexpr double kMetalRoughness = 0.5;
// RenderMan's "paintedplastic" defaults: diffuse 0.5, specular 0.5, roughness 0.1.
constexpr double kPlasticDiffuse = 0.5;
constexpr double kPlasticSpecular = 0.5;
constexpr double kPlasticRoughness = 0.1;
// The depth the camera transform moves the scene to, in front of the camera.
constexpr double kSceneDepth = 10.0;

// The camera's settings (kept as floats) as the writers format them.
struct CCameraNumbers
{
    double yaw;
    double pitch;
    double panX;
    double panY;
    double zoom;
};

CCameraNumbers NumbersOf(const C3DViewTransform& camera)
{
    return {static_cast<double>(camera.yaw), static_cast<double>(camera.pitch),
            static_cast<double>(camera.panX), static_cast<double>(camera.panY),
            static_cast<double>(camera.zoom)};
}

// Appends text with each "%f" replaced by the next value as printf's "%f" writes it (six
// decimals), each "%g" by the shortest text that reads back as the same float, and each "%d" by
// the value as a whole number; never with the locale's decimal comma.
void AppendFormatted(std::string& out, std::string_view text, std::initializer_list<double> values)
{
    const double* next = values.begin();
    std::array<char, 64> buffer{};
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t mark = text.find('%', at);
        out.append(text.substr(at, mark - at));
        if (mark == std::string_view::npos) break;
        assert(mark + 1 < text.size() && next != values.end());
        char* end = buffer.data();
        switch (text[mark + 1]) {
        case 'f':
            end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *next,
                                std::chars_format::fixed, 6)
                      .ptr;
            break;
        case 'g':
            end = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                static_cast<float>(*next))
                      .ptr;
            break;
        default:
            assert(text[mark + 1] == 'd');
            end = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                static_cast<long long>(*next))
                      .ptr;
            break;
        }
        out.append(buffer.data(), end);
        ++next;
        at = mark + 2;
    }
    assert(next == values.end());
}

// The kinds of solid a scene holds.
enum class ESolid
{
    Stock,
    Cut,
};

// How one renderer spells the scene: what comes before the solids, one solid, and the end.
struct CSceneSyntax
{
    void (*opening)(std::string& out, const CRenderScene& scene);
    void (*solid)(std::string& out, const std::vector<C3DVertexData>& triangles, ESolid kind);
    std::string_view closing;
};

// The one walk of a scene: the opening, the stock, every cut in order, the end.
std::string WriteScene(const CRenderScene& scene, const CSceneSyntax& syntax)
{
    std::string out;
    syntax.opening(out, scene);
    syntax.solid(out, scene.stockTriangles, ESolid::Stock);
    for (const std::vector<C3DVertexData>& solid : scene.cutSolids)
        syntax.solid(out, solid, ESolid::Cut);
    out += syntax.closing;
    return out;
}

// Calls triangle(c, b, a) for each triangle a, b, c: both renderers take the other winding.
template <typename TTriangle>
void ForEachReversedTriangle(const std::vector<C3DVertexData>& triangles, TTriangle triangle)
{
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        triangle(triangles[i + 2], triangles[i + 1], triangles[i]);
}

// ---- RenderMan ------------------------------------------------------------------------------

// Vertices are written at single precision.
double Single(double value)
{
    return static_cast<double>(static_cast<float>(value));
}

void AppendRibMetal(std::string& out)
{
    AppendFormatted(out, "Surface \"metal\" \"Ks\" %f \"roughness\" %f\n",
                    {kMetalSpecular, kMetalRoughness});
}

void OpenRibScene(std::string& out, const CRenderScene& scene)
{
    const CCameraNumbers camera = NumbersOf(scene.camera);
    AppendFormatted(out,
                    "Display \"image.tif\" \"framebuffer\" \"rgb\"\n"
                    "Format %d %d 1\n"
                    "ShadingRate 0.5\n"
                    "Projection \"orthographic\"\n",
                    {static_cast<double>(scene.width), static_cast<double>(scene.height)});
    AppendFormatted(out,
                    "Scale %f %f %f\n"
                    "Translate %f %f %f\n"
                    "Rotate %f %f %f %f\n"
                    "Rotate %f %f %f %f\n"
                    "WorldBegin\n",
                    {camera.zoom, camera.zoom, camera.zoom, camera.panX, camera.panY, kSceneDepth,
                     camera.yaw, 0.0, 1.0, 0.0, camera.pitch, 1.0, 0.0, 0.0});
    const std::array<double, 3>& distant = kDistantLight.from;
    const std::array<double, 3>& spot = kSpotLight.from;
    AppendFormatted(
        out,
        "LightSource \"ambientlight\" 1 \"intensity\" %f \"lightcolor\" [1 1 1]\n"
        "LightSource \"distantlight\" 2 \"intensity\" %f \"from\" [%f %f %f] \"to\" [%f %f %f] "
        "\"lightcolor\" [1 1 1]\n"
        "LightSource \"spotlight\" 2 \"intensity\" %f \"from\" [%f %f %f] \"to\" [%f %f %f] "
        "\"coneangle\" %f \"lightcolor\" [1 0 0]\n",
        {kAmbientIntensity, kDistantLight.intensity, distant[0], distant[1], distant[2], 0.0, 0.0,
         0.0, kSpotLight.intensity, spot[0], spot[1], spot[2], 0.0, 0.0, 0.0, kSpotConeAngle});
    AppendRibMetal(out);
    out += "Surface \"paintedplastic\" \"texturename\" \"brushedSteel.tx\"\n"
           "SolidBegin \"difference\"\n";
}

// A primitive solid of the difference: the stock, from which the cuts' solids are taken away.
void AppendRibSolid(std::string& out, const std::vector<C3DVertexData>& triangles, ESolid kind)
{
    out += "SolidBegin \"primitive\"\n";
    if (kind == ESolid::Cut) {
        AppendRibMetal(out);
        AppendFormatted(out, "Color[%f %f %f]\n", {1.0, 0.0, 0.0});
    }
    ForEachReversedTriangle(
        triangles, [&](const C3DVertexData& a, const C3DVertexData& b, const C3DVertexData& c) {
            AppendFormatted(out, "Polygon \"P\" [%f %f %f %f %f %f %f %f %f]\n",
                            {Single(a.x), Single(a.y), Single(a.z), Single(b.x), Single(b.y),
                             Single(b.z), Single(c.x), Single(c.y), Single(c.z)});
        });
    out += "SolidEnd\n";
}

// ---- POV-Ray --------------------------------------------------------------------------------

void OpenPovRayScene(std::string& out, const CRenderScene& scene)
{
    const CCameraNumbers camera = NumbersOf(scene.camera);
    const int width = scene.width > 0 ? scene.width : 1;
    const int height = scene.height > 0 ? scene.height : 1;
    // RenderMan's orthographic screen window: -1..1 along the shorter side.
    const double aspect = static_cast<double>(width) / height;
    const double right = aspect >= 1.0 ? 2.0 * aspect : 2.0;
    const double up = aspect >= 1.0 ? 2.0 : 2.0 / aspect;
    AppendFormatted(out,
                    "#version 3.7;\n"
                    "global_settings { assumed_gamma 1.0 ambient_light rgb 1 }\n"
                    "background { rgb 0 }\n"
                    "camera {\n  orthographic\n  location <0,0,0>\n  direction <0,0,1>\n"
                    "  right <%f,0,0>\n  up <0,%f,0>\n}\n",
                    {right, up});
    AppendFormatted(out,
                    "#declare WorldToCamera = transform {\n  rotate <%f,0,0>\n  rotate <0,%f,0>\n"
                    "  translate <%f,%f,%f>\n  scale %f\n}\n",
                    {camera.pitch, camera.yaw, camera.panX, camera.panY, kSceneDepth, camera.zoom});
    // The lights stand in the scene's world, so they move with it.
    const std::array<double, 3>& distant = kDistantLight.from;
    const std::array<double, 3>& spot = kSpotLight.from;
    AppendFormatted(out,
                    "light_source { <%f,%f,%f> color rgb %f parallel point_at <0,0,0> "
                    "transform { WorldToCamera } }\n"
                    "light_source { <%f,%f,%f> color rgb <%f,0,0> transform { WorldToCamera } }\n",
                    {distant[0], distant[1], distant[2], kDistantLight.intensity, spot[0], spot[1],
                     spot[2], kSpotLight.intensity});
    AppendFormatted(out,
                    "#declare StockMaterial = material { texture { pigment { rgb 1 } finish { "
                    "ambient %f diffuse %f specular %f roughness %f } } }\n"
                    "#declare CutMaterial = material { texture { pigment { rgb <1,0,0> } finish { "
                    "ambient %f diffuse 0 specular %f roughness %f metallic } } }\n",
                    {kAmbientIntensity, kPlasticDiffuse, kPlasticSpecular, kPlasticRoughness,
                     kAmbientIntensity, kMetalSpecular, kMetalRoughness});
}

// One mesh per solid; POV-Ray refuses an empty one.
void AppendPovRaySolid(std::string& out, const std::vector<C3DVertexData>& triangles, ESolid kind)
{
    if (triangles.size() < 3) return;
    out += "mesh {\n";
    ForEachReversedTriangle(
        triangles, [&](const C3DVertexData& a, const C3DVertexData& b, const C3DVertexData& c) {
            AppendFormatted(out, "  triangle { <%g,%g,%g>, <%g,%g,%g>, <%g,%g,%g> }\n",
                            {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z});
        });
    out +=
        kind == ESolid::Stock ? "  material { StockMaterial }\n" : "  material { CutMaterial }\n";
    out += "  transform { WorldToCamera }\n}\n";
}

}  // namespace

void FillRenderSceneFromMesh(CRenderScene& scene, const CStockMesh& mesh)
{
    scene.stockTriangles.clear();
    scene.cutSolids.clear();
    const std::size_t count = mesh.GetTriangleCount();
    for (std::size_t t = 0; t < count && 3 * t + 2 < mesh.indices.size(); ++t) {
        const std::uint32_t subset = mesh.attributes[t];
        std::vector<C3DVertexData>* target = &scene.stockTriangles;
        if (subset > 0) {
            if (scene.cutSolids.size() < subset) scene.cutSolids.resize(subset);
            target = &scene.cutSolids[subset - 1];
        }
        for (std::size_t k = 0; k < 3; ++k) {
            const CD3DNormalVertex& v = mesh.vertices.at(mesh.indices[3 * t + k]);
            target->push_back(
                {static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z)});
        }
    }
}

std::string WriteRibScene(const CRenderScene& scene)
{
    return WriteScene(scene, {OpenRibScene, AppendRibSolid, "SolidEnd\nWorldEnd\n"});
}

std::string WritePovRayScene(const CRenderScene& scene)
{
    return WriteScene(scene, {OpenPovRayScene, AppendPovRaySolid, ""});
}
