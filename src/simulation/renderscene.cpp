#include "simulation/renderscene.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace {

// The lights and materials of the scene, shared by both writers.
constexpr double kAmbientIntensity = 0.55;
constexpr double kDistantIntensity = 1.0;
constexpr std::array<double, 3> kDistantFrom{-3.0, 3.0, -3.0};
constexpr double kSpotIntensity = 1.1;
constexpr std::array<double, 3> kSpotFrom{0.0, 0.0, -2.0};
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

// printf's "%f": six decimals, never the locale's decimal comma.
void AppendFixed(std::string& out, double value)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 6);
    out.append(buffer.data(), result.ptr);
}

// The shortest text that reads back as the same float.
void AppendShort(std::string& out, float value)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

void AppendFixedList(std::string& out, std::initializer_list<double> values, char separator = ' ')
{
    bool first = true;
    for (const double value : values) {
        if (!first) out += separator;
        AppendFixed(out, value);
        first = false;
    }
}

// Vertices are written at single precision.
double Single(double value)
{
    return static_cast<double>(static_cast<float>(value));
}

void AppendRibPolygons(std::string& out, const std::vector<C3DVertexData>& triangles)
{
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        out += "Polygon \"P\" [";
        bool first = true;
        for (const std::size_t k : {i + 2, i + 1, i}) {
            const C3DVertexData& v = triangles[k];
            if (!first) out += ' ';
            AppendFixedList(out, {Single(v.x), Single(v.y), Single(v.z)});
            first = false;
        }
        out += "]\n";
    }
}

void AppendRibMetal(std::string& out)
{
    out += "Surface \"metal\" \"Ks\" ";
    AppendFixed(out, kMetalSpecular);
    out += " \"roughness\" ";
    AppendFixed(out, kMetalRoughness);
    out += '\n';
}

void AppendPovVector(std::string& out, float x, float y, float z)
{
    out += '<';
    AppendShort(out, x);
    out += ',';
    AppendShort(out, y);
    out += ',';
    AppendShort(out, z);
    out += '>';
}

void AppendPovMesh(std::string& out, const std::vector<C3DVertexData>& triangles,
                   std::string_view material)
{
    if (triangles.size() < 3) return;
    out += "mesh {\n";
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        out += "  triangle { ";
        bool first = true;
        for (const std::size_t k : {i + 2, i + 1, i}) {
            const C3DVertexData& v = triangles[k];
            if (!first) out += ", ";
            AppendPovVector(out, static_cast<float>(v.x), static_cast<float>(v.y),
                            static_cast<float>(v.z));
            first = false;
        }
        out += " }\n";
    }
    out += "  material { ";
    out += material;
    out += " }\n  transform { WorldToCamera }\n}\n";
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
            target->push_back({v.x, v.y, v.z});
        }
    }
}

std::string WriteRibScene(const CRenderScene& scene)
{
    const C3DViewTransform& camera = scene.camera;
    std::string out;
    out += "Display \"image.tif\" \"framebuffer\" \"rgb\"\n";
    out += "Format " + std::to_string(scene.width) + ' ' + std::to_string(scene.height) + " 1\n";
    out += "ShadingRate 0.5\n";
    out += "Projection \"orthographic\"\n";
    out += "Scale ";
    AppendFixedList(out, {camera.zoom, camera.zoom, camera.zoom});
    out += "\nTranslate ";
    AppendFixedList(out, {camera.panX, camera.panY, kSceneDepth});
    out += "\nRotate ";
    AppendFixedList(out, {camera.yaw, 0.0, 1.0, 0.0});
    out += "\nRotate ";
    AppendFixedList(out, {camera.pitch, 1.0, 0.0, 0.0});
    out += "\nWorldBegin\n";
    out += "LightSource \"ambientlight\" 1 \"intensity\" ";
    AppendFixed(out, kAmbientIntensity);
    out += " \"lightcolor\" [1 1 1]\n";
    out += "LightSource \"distantlight\" 2 \"intensity\" ";
    AppendFixed(out, kDistantIntensity);
    out += " \"from\" [";
    AppendFixedList(out, {kDistantFrom[0], kDistantFrom[1], kDistantFrom[2]});
    out += "] \"to\" [";
    AppendFixedList(out, {0.0, 0.0, 0.0});
    out += "] \"lightcolor\" [1 1 1]\n";
    out += "LightSource \"spotlight\" 2 \"intensity\" ";
    AppendFixed(out, kSpotIntensity);
    out += " \"from\" [";
    AppendFixedList(out, {kSpotFrom[0], kSpotFrom[1], kSpotFrom[2]});
    out += "] \"to\" [";
    AppendFixedList(out, {0.0, 0.0, 0.0});
    out += "] \"coneangle\" ";
    AppendFixed(out, kSpotConeAngle);
    out += " \"lightcolor\" [1 0 0]\n";
    AppendRibMetal(out);
    out += "Surface \"paintedplastic\" \"texturename\" \"brushedSteel.tx\"\n";
    out += "SolidBegin \"difference\"\n";
    out += "SolidBegin \"primitive\"\n";
    AppendRibPolygons(out, scene.stockTriangles);
    out += "SolidEnd\n";
    for (const std::vector<C3DVertexData>& solid : scene.cutSolids) {
        out += "SolidBegin \"primitive\"\n";
        AppendRibMetal(out);
        out += "Color[";
        AppendFixedList(out, {1.0, 0.0, 0.0});
        out += "]\n";
        AppendRibPolygons(out, solid);
        out += "SolidEnd\n";
    }
    out += "SolidEnd\n";
    out += "WorldEnd\n";
    return out;
}

std::string WritePovRayScene(const CRenderScene& scene)
{
    const C3DViewTransform& camera = scene.camera;
    const int width = scene.width > 0 ? scene.width : 1;
    const int height = scene.height > 0 ? scene.height : 1;
    // RenderMan's orthographic screen window: -1..1 along the shorter side.
    const double aspect = static_cast<double>(width) / height;
    const double right = aspect >= 1.0 ? 2.0 * aspect : 2.0;
    const double up = aspect >= 1.0 ? 2.0 : 2.0 / aspect;

    std::string out;
    out += "#version 3.7;\n";
    out += "global_settings { assumed_gamma 1.0 ambient_light rgb 1 }\n";
    out += "background { rgb 0 }\n";
    out += "camera {\n  orthographic\n  location <0,0,0>\n  direction <0,0,1>\n  right <";
    AppendFixed(out, right);
    out += ",0,0>\n  up <0,";
    AppendFixed(out, up);
    out += ",0>\n}\n";
    out += "#declare WorldToCamera = transform {\n  rotate <";
    AppendFixed(out, camera.pitch);
    out += ",0,0>\n  rotate <0,";
    AppendFixed(out, camera.yaw);
    out += ",0>\n  translate <";
    AppendFixedList(out, {camera.panX, camera.panY, kSceneDepth}, ',');
    out += ">\n  scale ";
    AppendFixed(out, camera.zoom);
    out += "\n}\n";
    // The lights stand in the scene's world, so they move with it.
    out += "light_source { <";
    AppendFixedList(out, {kDistantFrom[0], kDistantFrom[1], kDistantFrom[2]}, ',');
    out += "> color rgb ";
    AppendFixed(out, kDistantIntensity);
    out += " parallel point_at <0,0,0> transform { WorldToCamera } }\n";
    out += "light_source { <";
    AppendFixedList(out, {kSpotFrom[0], kSpotFrom[1], kSpotFrom[2]}, ',');
    out += "> color rgb <";
    AppendFixed(out, kSpotIntensity);
    out += ",0,0> transform { WorldToCamera } }\n";
    out += "#declare StockMaterial = material { texture { pigment { rgb 1 } finish { ambient ";
    AppendFixed(out, kAmbientIntensity);
    out += " diffuse ";
    AppendFixed(out, kPlasticDiffuse);
    out += " specular ";
    AppendFixed(out, kPlasticSpecular);
    out += " roughness ";
    AppendFixed(out, kPlasticRoughness);
    out += " } } }\n";
    out += "#declare CutMaterial = material { texture { pigment { rgb <1,0,0> } finish { ambient ";
    AppendFixed(out, kAmbientIntensity);
    out += " diffuse 0 specular ";
    AppendFixed(out, kMetalSpecular);
    out += " roughness ";
    AppendFixed(out, kMetalRoughness);
    out += " metallic } } }\n";
    AppendPovMesh(out, scene.stockTriangles, "StockMaterial");
    for (const std::vector<C3DVertexData>& solid : scene.cutSolids)
        AppendPovMesh(out, solid, "CutMaterial");
    return out;
}
