#include "ui/view3d/view3drenderer.h"

#include "ui/app/uistrings.h"

#include <QMatrix4x4>
#include <QOpenGLContext>
#include <QVector3D>

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace {

// Positions go through the world matrix into the orthographic eye; lighting is worked out per
// vertex in world space, where the eye looks along +z.
constexpr const char* kMeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 world;
uniform mat4 projection;
uniform vec3 diffuse;
uniform vec3 emissive;
uniform float specular;
uniform float power;
out vec3 shade;
const vec3 spotPosition = vec3(0.0, 0.0, -10.0);
const float cosInner = 0.98480775;  // cos(10 degrees)
const float cosOuter = 0.70710678;  // cos(45 degrees)
void main()
{
    vec4 p = world * vec4(position, 1.0);
    gl_Position = projection * p;
    vec3 n = mat3(world) * normal;
    float length2 = dot(n, n);
    n = length2 > 0.0 ? n * inversesqrt(length2) : vec3(0.0, 0.0, -1.0);
    float lit = max(dot(n, vec3(0.0, 0.0, -1.0)), 0.0);
    vec3 toVertex = p.xyz - spotPosition;
    vec3 l = normalize(toVertex);
    float spot = clamp((l.z - cosOuter) / (cosInner - cosOuter), 0.0, 1.0);
    vec3 halfway = normalize(vec3(0.0, 0.0, -1.0) - l);
    float highlight = dot(n, -l) > 0.0 ? pow(max(dot(n, halfway), 0.0), power) : 0.0;
    shade = min(diffuse * lit + emissive + vec3(specular * spot * highlight), vec3(1.0));
}
)";

constexpr const char* kMeshFragmentShader = R"(#version 330 core
in vec3 shade;
out vec4 colour;
void main()
{
    colour = vec4(shade, 1.0);
}
)";

// Line colours arrive as the bytes of 0xAARRGGBB words: blue, green, red, alpha.
constexpr const char* kLineVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 bgra;
uniform mat4 world;
uniform mat4 projection;
out vec4 lineColour;
void main()
{
    gl_Position = projection * world * vec4(position, 1.0);
    lineColour = bgra.zyxw;
}
)";

constexpr const char* kLineFragmentShader = R"(#version 330 core
in vec4 lineColour;
out vec4 colour;
void main()
{
    colour = lineColour;
}
)";

// The materials of the two kinds of subset.
struct CShadeMaterial
{
    float diffuse;
    float emissive;
    float specular;
    float power;
};
constexpr CShadeMaterial kSurfaceMaterial{0.85f, 0.0f, 0.0f, 1.0f};
constexpr CShadeMaterial kCutMaterial{0.9f, 0.1f, 0.8f, 100.0f};

// How much lighter each channel of the background is while a coarse mesh is shown.
constexpr int kRefiningLift = 20;

QMatrix4x4 ToQt(const CMatrix4F& matrix)
{
    // CMatrix4F is stored column by column, as QMatrix4x4's data() is.
    QMatrix4x4 out;
    std::copy(matrix.m.begin(), matrix.m.end(), out.data());
    return out;
}

QString Build(QOpenGLShaderProgram& program, const char* vertex, const char* fragment)
{
    if (!program.addShaderFromSourceCode(QOpenGLShader::Vertex, vertex) ||
        !program.addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) || !program.link())
        return program.log();
    return {};
}

}  // namespace

QString C3DViewRenderer::Initialize()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context == nullptr) return UiString(UI_STRING::kNoContext);
    const QSurfaceFormat format = context->format();
    if (context->isOpenGLES() || format.version() < qMakePair(3, 3))
        return UiString(UI_STRING::kOpenGLTooOld)
            .arg(format.majorVersion())
            .arg(format.minorVersion());
    initializeOpenGLFunctions();
    if (QString error = Build(m_meshProgram, kMeshVertexShader, kMeshFragmentShader);
        !error.isEmpty())
        return error;
    if (QString error = Build(m_lineProgram, kLineVertexShader, kLineFragmentShader);
        !error.isEmpty())
        return error;
    m_meshVao = std::make_unique<QOpenGLVertexArrayObject>();
    m_toolPaths.vao = std::make_unique<QOpenGLVertexArrayObject>();
    m_rapids.vao = std::make_unique<QOpenGLVertexArrayObject>();
    if (!m_meshVao->create() || !m_toolPaths.vao->create() || !m_rapids.vao->create() ||
        !m_meshVertices.create() || !m_meshIndices.create() || !m_toolPaths.buffer.create() ||
        !m_rapids.buffer.create())
        return UiString(UI_STRING::kNoBuffers);
    m_initialized = true;
    return {};
}

void C3DViewRenderer::Release()
{
    m_meshVao.reset();
    m_meshVertices.destroy();
    m_meshIndices.destroy();
    ReleaseLines(m_toolPaths);
    ReleaseLines(m_rapids);
    m_meshProgram.removeAllShaders();
    m_lineProgram.removeAllShaders();
    m_meshCounts[0] = m_meshCounts[1] = 0;
    m_initialized = false;
}

void C3DViewRenderer::ReleaseLines(CLineSet& set)
{
    set.vao.reset();
    set.buffer.destroy();
    set.firsts.clear();
    set.counts.clear();
}

void C3DViewRenderer::SetMesh(const C3DViewMesh& mesh)
{
    assert(m_initialized);
    // The untouched surface's triangles first, then those of the cuts, so that each material is
    // one draw call.
    const CStockMesh& stock = mesh.mesh;
    std::vector<std::uint32_t> indices;
    indices.reserve(stock.indices.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t t = 0; t < stock.attributes.size(); ++t)
            if ((stock.attributes[t] == 0) == (pass == 0))
                indices.insert(indices.end(), stock.indices.begin() + 3 * t,
                               stock.indices.begin() + 3 * t + 3);
        m_meshCounts[pass] = static_cast<int>(indices.size()) - (pass == 1 ? m_meshCounts[0] : 0);
    }

    m_meshVao->bind();
    m_meshVertices.bind();
    m_meshVertices.allocate(stock.vertices.data(),
                            static_cast<int>(stock.vertices.size() * sizeof(CD3DNormalVertex)));
    m_meshIndices.bind();
    m_meshIndices.allocate(indices.data(),
                           static_cast<int>(indices.size() * sizeof(std::uint32_t)));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(CD3DNormalVertex),
                          reinterpret_cast<const void*>(offsetof(CD3DNormalVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(CD3DNormalVertex),
                          reinterpret_cast<const void*>(offsetof(CD3DNormalVertex, nx)));
    m_meshVao->release();
}

void C3DViewRenderer::SetLines(const C3DViewLineStrips& toolPaths, const C3DViewLineStrips& rapids)
{
    assert(m_initialized);
    UploadLines(m_toolPaths, toolPaths);
    UploadLines(m_rapids, rapids);
}

void C3DViewRenderer::UploadLines(CLineSet& set, const C3DViewLineStrips& strips)
{
    std::vector<C3DViewLineVertex> vertices;
    set.firsts.clear();
    set.counts.clear();
    for (const std::vector<C3DViewLineVertex>& strip : strips.strips) {
        if (strip.size() < 2) continue;
        set.firsts.push_back(static_cast<int>(vertices.size()));
        set.counts.push_back(static_cast<int>(strip.size()));
        vertices.insert(vertices.end(), strip.begin(), strip.end());
    }
    set.vao->bind();
    set.buffer.bind();
    set.buffer.allocate(vertices.data(),
                        static_cast<int>(vertices.size() * sizeof(C3DViewLineVertex)));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(C3DViewLineVertex),
                          reinterpret_cast<const void*>(offsetof(C3DViewLineVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(C3DViewLineVertex),
                          reinterpret_cast<const void*>(offsetof(C3DViewLineVertex, colour)));
    set.vao->release();
}

void C3DViewRenderer::ClearScene()
{
    m_meshCounts[0] = m_meshCounts[1] = 0;
    m_toolPaths.firsts.clear();
    m_toolPaths.counts.clear();
    m_rapids.firsts.clear();
    m_rapids.counts.clear();
}

void C3DViewRenderer::DrawLines(const CLineSet& set)
{
    if (set.counts.empty()) return;
    set.vao->bind();
    for (std::size_t i = 0; i < set.counts.size(); ++i)
        glDrawArrays(GL_LINE_STRIP, set.firsts[i], set.counts[i]);
    set.vao->release();
}

void C3DViewRenderer::Draw(int width, int height, const C3DViewTransform& transform,
                           const CSettings& settings)
{
    assert(m_initialized);
    QColor background = settings.background;
    if (settings.refining) {
        const auto lift = [](int channel) { return std::min(channel + kRefiningLift, 255); };
        background.setRgb(lift(background.red()), lift(background.green()),
                          lift(background.blue()));
    }
    glViewport(0, 0, std::max(width, 1), std::max(height, 1));
    glClearColor(background.redF(), background.greenF(), background.blueF(), 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    const QMatrix4x4 world = ToQt(Get3DViewWorldMatrix(transform));
    const QMatrix4x4 projection = ToQt(Get3DViewProjectionMatrix(width, height));

    if (settings.showToolPaths) {
        m_lineProgram.bind();
        m_lineProgram.setUniformValue("world", world);
        m_lineProgram.setUniformValue("projection", projection);
        DrawLines(m_toolPaths);
        if (settings.showRapids) DrawLines(m_rapids);
        m_lineProgram.release();
    }

    if (!HasMesh()) return;
    m_meshProgram.bind();
    m_meshProgram.setUniformValue("world", world);
    m_meshProgram.setUniformValue("projection", projection);
    m_meshVao->bind();
    int first = 0;
    for (int subset = 0; subset < 2; ++subset) {
        const CShadeMaterial& material = subset == 0 ? kSurfaceMaterial : kCutMaterial;
        m_meshProgram.setUniformValue(
            "diffuse", QVector3D(material.diffuse, material.diffuse, material.diffuse));
        m_meshProgram.setUniformValue(
            "emissive", QVector3D(material.emissive, material.emissive, material.emissive));
        m_meshProgram.setUniformValue("specular", material.specular);
        m_meshProgram.setUniformValue("power", material.power);
        if (m_meshCounts[subset] > 0)
            glDrawElements(GL_TRIANGLES, m_meshCounts[subset], GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
        first += m_meshCounts[subset];
    }
    m_meshVao->release();
    m_meshProgram.release();
}
