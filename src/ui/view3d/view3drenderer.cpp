/*
 * Turns the stock mesh, the tool-path lines and the direction symbols into OpenGL buffers and
 * draws them with three shader programs, one for each kind. Initialize comes first, with the
 * context current, and makes the programs and buffers. The Set methods then copy their data into
 * the buffers and keep only counts and starting points, from which Draw knows on each frame what
 * there is to draw. A new view position, opacity or line colour therefore needs no new upload.
 * ClearScene just zeroes those counts, while Release gives the OpenGL objects back, after which
 * Initialize must run again.
 */
#include "ui/view3d/view3drenderer.h"

#include "ui/base/uistrings.h"

#include <QMatrix4x4>
#include <QOpenGLContext>
#include <QOpenGLTexture>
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
layout(location = 2) in vec2 texture;
uniform mat4 world;
uniform mat4 projection;
uniform vec3 diffuse;
uniform vec3 emissive;
uniform float specular;
uniform float power;
out vec3 shade;
out vec2 textureAt;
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
    textureAt = texture;
}
)";

// The texture (when there is one) tints the lit colour; the opacity is the part transparency.
constexpr const char* kMeshFragmentShader = R"(#version 330 core
in vec3 shade;
in vec2 textureAt;
uniform sampler2D picture;
uniform bool textured;
uniform float opacity;
out vec4 colour;
void main()
{
    vec3 tint = textured ? texture(picture, textureAt).rgb : vec3(1.0);
    colour = vec4(min(shade * tint, vec3(1.0)), opacity);
}
)";

// The direction symbols: lit in their own colour by the light from the eye, never darker than
// half, so that a symbol seen from the side still shows its colour.
constexpr const char* kSymbolVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 bgra;
uniform mat4 world;
uniform mat4 projection;
out vec4 symbolColour;
void main()
{
    gl_Position = projection * world * vec4(position, 1.0);
    vec3 n = mat3(world) * normal;
    float length2 = dot(n, n);
    n = length2 > 0.0 ? n * inversesqrt(length2) : vec3(0.0, 0.0, -1.0);
    float lit = 0.5 + 0.5 * abs(dot(n, vec3(0.0, 0.0, -1.0)));
    symbolColour = vec4(bgra.zyx * (0.85 * lit), 1.0);
}
)";

// A symbol stays opaque whatever the part's transparency: the vertex stage sets its alpha to 1,
// and blending is off while symbols are drawn.
constexpr const char* kSymbolFragmentShader = R"(#version 330 core
in vec4 symbolColour;
out vec4 colour;
void main()
{
    colour = symbolColour;
}
)";

// Every line of a set has the set's colour, so that a new colour needs no new buffers.
constexpr const char* kLineVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 world;
uniform mat4 projection;
void main()
{
    gl_Position = projection * world * vec4(position, 1.0);
}
)";

// The colour is used unlit. Its alpha has no effect, because Draw turns blending on only after the
// lines are done.
constexpr const char* kLineFragmentShader = R"(#version 330 core
uniform vec4 lineColour;
out vec4 colour;
void main()
{
    colour = lineColour;
}
)";

// The materials of the two kinds of subset.
struct CShadeMaterial
{
    // Scales the light from the eye by the cosine of the face's tilt: with 0.85, a face turned by
    // 60 degrees gets 0.85 × 0.5 = 0.425.
    float diffuse;
    // Added whatever the tilt, so that with 0.1 a face seen edge-on keeps a tenth of its tint
    // instead of going black.
    float emissive;
    float specular;
    // Narrows the highlight: at 100, a cosine of 0.99 (about 8 degrees off) leaves only 0.37 of
    // it. Keep it above 0 even where specular is 0, because the base can be 0 and GLSL leaves
    // pow(0, 0) undefined.
    float power;
};
constexpr CShadeMaterial kSurfaceMaterial{0.85f, 0.0f, 0.0f, 1.0f};
// Squarely facing the eye, a cut already reaches 0.9 + 0.1 = 1.0, the shader's cap, so its
// highlight can add brightness only where the face is tilted.
constexpr CShadeMaterial kCutMaterial{0.9f, 0.1f, 0.8f, 100.0f};

// The winding of the stock mesh's faces that look toward the eye, on the screen.
constexpr GLenum kStockFrontFace = GL_CW;

// How much lighter each channel of the background is while a coarse mesh is shown.
constexpr int kRefiningLift = 20;

QMatrix4x4 ToQt(const CMatrix4F& matrix)
{
    // CMatrix4F is stored column by column, as QMatrix4x4's data() is.
    QMatrix4x4 out;
    // Written through data() because QMatrix4x4's constructor from a float array reads row by row
    // and would transpose the matrix.
    std::copy(matrix.m.begin(), matrix.m.end(), out.data());
    return out;
}

// Stops at the first stage that fails to compile or link and returns the program's log; Initialize
// takes an empty text as success.
QString Build(QOpenGLShaderProgram& program, const char* vertex, const char* fragment)
{
    if (!program.addShaderFromSourceCode(QOpenGLShader::Vertex, vertex) ||
        !program.addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) || !program.link())
        return program.log();
    return {};
}

}  // namespace

// Returns an empty text on success, otherwise the reason. m_initialized is set only after the last
// step, so a failure part-way does not mark the renderer ready; what was made by then stays until
// Release.
QString C3DViewRenderer::Initialize()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context == nullptr) return UiString(UI_STRING::kNoContext);
    const QSurfaceFormat format = context->format();
    // The pair compares the major number first, so 3.2 is refused and 4.0 accepted. OpenGL ES is
    // refused at any version, since the shaders are written in desktop GLSL 3.30.
    if (context->isOpenGLES() || format.version() < qMakePair(3, 3))
        return UiString(UI_STRING::kOpenGLTooOld)
            .arg(format.majorVersion())
            .arg(format.minorVersion());
    // Resolves the gl functions for the current context; every direct gl call in this class
    // depends on it.
    initializeOpenGLFunctions();
    if (QString error = Build(m_meshProgram, kMeshVertexShader, kMeshFragmentShader);
        !error.isEmpty())
        return error;
    if (QString error = Build(m_lineProgram, kLineVertexShader, kLineFragmentShader);
        !error.isEmpty())
        return error;
    if (QString error = Build(m_symbolProgram, kSymbolVertexShader, kSymbolFragmentShader);
        !error.isEmpty())
        return error;
    m_meshVao = std::make_unique<QOpenGLVertexArrayObject>();
    m_toolPaths.vao = std::make_unique<QOpenGLVertexArrayObject>();
    m_rapids.vao = std::make_unique<QOpenGLVertexArrayObject>();
    m_toolPathSymbols.vao = std::make_unique<QOpenGLVertexArrayObject>();
    m_rapidSymbols.vao = std::make_unique<QOpenGLVertexArrayObject>();
    if (!m_meshVao->create() || !m_toolPaths.vao->create() || !m_rapids.vao->create() ||
        !m_toolPathSymbols.vao->create() || !m_rapidSymbols.vao->create() ||
        !m_meshVertices.create() || !m_meshIndices.create() || !m_toolPaths.buffer.create() ||
        !m_rapids.buffer.create() || !m_toolPathSymbols.buffer.create() ||
        !m_rapidSymbols.buffer.create())
        return UiString(UI_STRING::kNoBuffers);
    m_initialized = true;
    return {};
}

// Needs the context current, because it deletes OpenGL objects. It also serves after an Initialize
// that stopped half-way, since dropping an object that was never made does nothing.
void C3DViewRenderer::Release()
{
    m_meshVao.reset();
    m_meshVertices.destroy();
    m_meshIndices.destroy();
    ReleaseLines(m_toolPaths);
    ReleaseLines(m_rapids);
    ReleaseSymbols(m_toolPathSymbols);
    ReleaseSymbols(m_rapidSymbols);
    for (std::unique_ptr<QOpenGLTexture>& texture : m_textures)
        texture.reset();
    // Emptied so that Initialize can add its shaders again; with the old ones still attached, each
    // stage would have two main functions and fail to link.
    m_meshProgram.removeAllShaders();
    m_lineProgram.removeAllShaders();
    m_symbolProgram.removeAllShaders();
    m_meshCounts[0] = m_meshCounts[1] = 0;
    m_initialized = false;
}

void C3DViewRenderer::ReleaseSymbols(CSymbolSet& set)
{
    set.vao.reset();
    set.buffer.destroy();
    // With a count of 0, DrawSymbols returns before it reaches the vertex array dropped above.
    set.count = 0;
}

// The pictures come in pairs: an even slot is for the untouched surface and the odd one after it
// for the cuts, the order in which Draw picks them.
void C3DViewRenderer::SetTextures(const std::array<QImage, TEXTURE_COUNT>& pictures)
{
    assert(m_initialized);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Dropped before the null test, so that an unreadable picture does not leave the previous
        // texture in use.
        m_textures[i].reset();
        // A picture that could not be read leaves its slot empty: that subset is drawn
        // untextured.
        if (pictures[i].isNull()) continue;
        // A QImage starts at its top row but an OpenGL texture at its bottom one; unmirrored, the
        // picture would appear upside down.
        auto texture = std::make_unique<QOpenGLTexture>(pictures[i].mirrored());
        texture->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
        texture->setWrapMode(QOpenGLTexture::Repeat);
        m_textures[i] = std::move(texture);
    }
}

void C3DViewRenderer::SetSymbols(const std::vector<C3DViewSymbolVertex>& toolPaths,
                                 const std::vector<C3DViewSymbolVertex>& rapids)
{
    assert(m_initialized);
    UploadSymbols(m_toolPathSymbols, toolPaths);
    UploadSymbols(m_rapidSymbols, rapids);
}

// The vertices form one triangle strip for the whole set, so any break between two symbols has to
// be in the vertices themselves. An empty list leaves nothing to draw.
void C3DViewRenderer::UploadSymbols(CSymbolSet& set,
                                    const std::vector<C3DViewSymbolVertex>& vertices)
{
    set.count = static_cast<int>(vertices.size());
    set.vao->bind();
    // Must be bound before the attribute pointers are set, as each pointer records the buffer
    // bound at that moment.
    set.buffer.bind();
    set.buffer.allocate(vertices.data(),
                        static_cast<int>(vertices.size() * sizeof(C3DViewSymbolVertex)));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(C3DViewSymbolVertex),
                          reinterpret_cast<const void*>(offsetof(C3DViewSymbolVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(C3DViewSymbolVertex),
                          reinterpret_cast<const void*>(offsetof(C3DViewSymbolVertex, nx)));
    glEnableVertexAttribArray(2);
    // The bytes are normalised to 0..1 and read as blue, green, red, alpha: 0, 128, 255, 255
    // arrives as (0, 0.5, 1, 1), and the shader's zyx turns that into red 1, green 0.5, blue 0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(C3DViewSymbolVertex),
                          reinterpret_cast<const void*>(offsetof(C3DViewSymbolVertex, colour)));
    set.vao->release();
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
        // Attribute 0 marks the untouched surface and any other value a cut. For attributes 0, 2,
        // 0, 1 the first pass takes triangles 0 and 2, the second 1 and 3. The list needs three
        // indices for each attribute.
        for (std::size_t t = 0; t < stock.attributes.size(); ++t)
            if ((stock.attributes[t] == 0) == (pass == 0))
                indices.insert(indices.end(), stock.indices.begin() + 3 * t,
                               stock.indices.begin() + 3 * t + 3);
        // The list holds both passes by the second one, so the first count is taken off: in that
        // example 6, then 12 - 6 = 6.
        m_meshCounts[pass] = static_cast<int>(indices.size()) - (pass == 1 ? m_meshCounts[0] : 0);
    }

    m_meshVao->bind();
    m_meshVertices.bind();
    m_meshVertices.allocate(stock.vertices.data(),
                            static_cast<int>(stock.vertices.size() * sizeof(CD3DNormalVertex)));
    // Bound while the vertex array is, which remembers it; Draw binds only the vertex array and
    // finds its indices that way.
    m_meshIndices.bind();
    m_meshIndices.allocate(indices.data(),
                           static_cast<int>(indices.size() * sizeof(std::uint32_t)));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(CD3DNormalVertex),
                          reinterpret_cast<const void*>(offsetof(CD3DNormalVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(CD3DNormalVertex),
                          reinterpret_cast<const void*>(offsetof(CD3DNormalVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(CD3DNormalVertex),
                          reinterpret_cast<const void*>(offsetof(CD3DNormalVertex, tu)));
    m_meshVao->release();
}

void C3DViewRenderer::SetLines(const C3DViewLineStrips& toolPaths, const C3DViewLineStrips& rapids)
{
    assert(m_initialized);
    UploadLines(m_toolPaths, toolPaths);
    UploadLines(m_rapids, rapids);
}

// Packs all strips into one buffer and notes where each starts. Strips of 3, 1 and 4 points give
// firsts 0 and 3, counts 3 and 4, and 7 vertices.
void C3DViewRenderer::UploadLines(CLineSet& set, const C3DViewLineStrips& strips)
{
    std::vector<C3DViewLineVertex> vertices;
    set.firsts.clear();
    set.counts.clear();
    for (const std::vector<C3DViewLineVertex>& strip : strips.strips) {
        // A single point makes no line, so it takes no room in the buffer and no draw call.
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
    set.vao->release();
}

// Makes no OpenGL call, so it needs no current context. The buffers and textures stay, and the
// next Draw shows only the background.
void C3DViewRenderer::ClearScene()
{
    m_meshCounts[0] = m_meshCounts[1] = 0;
    m_toolPaths.firsts.clear();
    m_toolPaths.counts.clear();
    m_rapids.firsts.clear();
    m_rapids.counts.clear();
    m_toolPathSymbols.count = 0;
    m_rapidSymbols.count = 0;
}

void C3DViewRenderer::DrawLines(const CLineSet& set)
{
    if (set.counts.empty()) return;
    set.vao->bind();
    // One call for each strip; a single call over the whole buffer would join the end of one path
    // to the start of the next.
    for (std::size_t i = 0; i < set.counts.size(); ++i)
        glDrawArrays(GL_LINE_STRIP, set.firsts[i], set.counts[i]);
    set.vao->release();
}

void C3DViewRenderer::DrawSymbols(const CSymbolSet& set)
{
    // Fewer than three vertices make no triangle.
    if (set.count < 3) return;
    set.vao->bind();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, set.count);
    set.vao->release();
}

// Sets the OpenGL state it depends on anew for each frame, then draws lines, symbols and stock in
// that order.
void C3DViewRenderer::Draw(int width, int height, const C3DViewTransform& transform,
                           const CSettings& settings)
{
    assert(m_initialized);
    QColor background = settings.background;
    if (settings.refining) {
        // Capped at 255, so a channel of 30 becomes 50 and one of 250 becomes 255.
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
    // Applies to the stock and to the symbols, as both are triangles; the path lines look the same
    // either way.
    glPolygonMode(GL_FRONT_AND_BACK, settings.wireframe ? GL_LINE : GL_FILL);

    const QMatrix4x4 world = ToQt(Get3DViewWorldMatrix(transform));
    const QMatrix4x4 projection = ToQt(Get3DViewProjectionMatrix(width, height));

    // Lines and symbols first, so that a transparent stock lets them show through.
    if (settings.showToolPaths) {
        m_lineProgram.bind();
        m_lineProgram.setUniformValue("world", world);
        m_lineProgram.setUniformValue("projection", projection);
        m_lineProgram.setUniformValue("lineColour", settings.toolPathColour);
        DrawLines(m_toolPaths);
        // Rapids and symbols depend on the tool paths being shown: with those off, their own
        // switches have no effect.
        if (settings.showRapids) {
            m_lineProgram.setUniformValue("lineColour", settings.rapidColour);
            DrawLines(m_rapids);
        }
        m_lineProgram.release();
        if (settings.showSymbols) {
            m_symbolProgram.bind();
            m_symbolProgram.setUniformValue("world", world);
            m_symbolProgram.setUniformValue("projection", projection);
            DrawSymbols(m_toolPathSymbols);
            if (settings.showRapids) DrawSymbols(m_rapidSymbols);
            m_symbolProgram.release();
        }
    }

    // At opacity 0 the stock is skipped rather than blended, as its invisible faces would still
    // fill the depth buffer.
    if (!HasMesh() || settings.opacity <= 0) return;
    // At 255 one pass without culling is enough, as the depth test sorts the faces. At 128, what
    // lies behind a far and a near face keeps (127 / 255)², about a quarter, of its colour.
    const bool blended = settings.opacity < 255;
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Culling lets the far and near faces be drawn in separate passes. Depth writing stays on,
        // so a near face drawn first would keep the far one behind it from being blended in.
        glEnable(GL_CULL_FACE);
        glFrontFace(kStockFrontFace);
    }
    m_meshProgram.bind();
    m_meshProgram.setUniformValue("world", world);
    m_meshProgram.setUniformValue("projection", projection);
    // Texture unit 0, the unit the texture is bound to below.
    m_meshProgram.setUniformValue("picture", 0);
    m_meshProgram.setUniformValue("opacity", static_cast<float>(settings.opacity) / 255.0f);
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
        // Pair 3 uses slots 6 and 7. An index outside the range falls back to the nearest pair
        // instead of reading past the array.
        const std::size_t slot =
            static_cast<std::size_t>(std::clamp(settings.textureIndex, 0, TEXTURE_PAIRS - 1)) * 2 +
            static_cast<std::size_t>(subset);
        QOpenGLTexture* texture = m_textures[slot].get();
        m_meshProgram.setUniformValue("textured", texture != nullptr);
        if (texture != nullptr) texture->bind(0);
        if (m_meshCounts[subset] > 0) {
            // With an index buffer bound, OpenGL reads this pointer as an offset in bytes: after 6
            // surface indices the cuts start at byte 24.
            const auto* offset = reinterpret_cast<const void*>(first * sizeof(std::uint32_t));
            if (blended) {
                // The far side first, then the near side over it.
                glCullFace(GL_FRONT);
                glDrawElements(GL_TRIANGLES, m_meshCounts[subset], GL_UNSIGNED_INT, offset);
                glCullFace(GL_BACK);
            }
            glDrawElements(GL_TRIANGLES, m_meshCounts[subset], GL_UNSIGNED_INT, offset);
        }
        if (texture != nullptr) texture->release(0);
        first += m_meshCounts[subset];
    }
    m_meshVao->release();
    m_meshProgram.release();
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}
