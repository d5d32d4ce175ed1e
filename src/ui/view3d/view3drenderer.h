// C3DViewRenderer: draws the 3D view's scene with OpenGL 3.3 (core profile): the machined stock
// shaded and lit, the tool-path lines and the rapid moves. It works in whatever context is
// current, the view's widget or an offscreen frame buffer, so a test can render a picture
// without a window.
//
// Contract:
// - Every call but the constructor needs the context Initialize ran in to be current; Release
//   frees the GL objects in it (the destructor cannot, having no context).
// - The scene follows simulation/view3dcamera.h: drawing units, an orthographic eye in front of
//   the stock top, the user's view transform as the world matrix.
// - Lighting: a white directional light shining from the eye along the view and a narrow white
//   spot light that gives the cut surfaces their sheen; no ambient light.
// - Drawing order: the tool-path lines, the rapid moves and the direction symbols, then the
//   stock (solid or wireframe); a stock that is not opaque is blended over what lies behind it,
//   each subset's far faces drawn before its near ones.
// - The stock's subsets: 0 (the untouched top) in the surface material, every other subset (the
//   surfaces the cuts left) in the brighter cut material.
#pragma once

#include "document/view3dcomputation.h"
#include "simulation/view3dcamera.h"

#include <QColor>
#include <QImage>
#include <QOpenGLBuffer>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QOpenGLVertexArrayObject>
#include <QString>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

class C3DViewRenderer final : protected QOpenGLExtraFunctions
{
  public:
    // The texture pairs (surface and cut picture of each), and the slots they fill.
    static constexpr int TEXTURE_PAIRS = 5;
    static constexpr std::size_t TEXTURE_COUNT = 2 * TEXTURE_PAIRS;

    struct CSettings
    {
        // The view's default background, a deep blue.
        QColor background = QColor(7, 5, 98);
        QColor toolPathColour = QColor(0, 255, 0);
        QColor rapidColour = QColor(255, 0, 0);
        // Without the tool paths neither the rapids nor any symbol shows.
        bool showToolPaths = true;
        bool showRapids = true;
        bool showSymbols = false;
        bool wireframe = false;
        // 255 opaque, 0 no stock at all; in between the stock is blended, far side first.
        int opacity = 255;
        // The texture pair drawn on the stock: its surface picture on the untouched top, its
        // cut picture on the surfaces the cuts left.
        int textureIndex = 0;
        // A coarse mesh is shown while the fine one is built: the background is lighter.
        bool refining = false;
    };

    C3DViewRenderer() = default;
    C3DViewRenderer(const C3DViewRenderer&) = delete;
    C3DViewRenderer& operator=(const C3DViewRenderer&) = delete;
    ~C3DViewRenderer() = default;

    // Compiles the shaders. An empty text on success, else why the context cannot draw the
    // scene.
    [[nodiscard]] QString Initialize();
    void Release();

    // Replaces the stock mesh; an empty mesh leaves none.
    void SetMesh(const C3DViewMesh& mesh);
    // Replaces the lines.
    void SetLines(const C3DViewLineStrips& toolPaths, const C3DViewLineStrips& rapids);
    // Replaces the direction symbols (triangle strips, view3dsymbols.h).
    void SetSymbols(const std::vector<C3DViewSymbolVertex>& toolPaths,
                    const std::vector<C3DViewSymbolVertex>& rapids);
    // The pictures of the texture pairs, surface then cut picture of pair 0, then of pair 1 and
    // so on; a null picture leaves its slot untextured.
    void SetTextures(const std::array<QImage, TEXTURE_COUNT>& pictures);
    void ClearScene();
    [[nodiscard]] bool HasMesh() const { return m_meshCounts[0] + m_meshCounts[1] > 0; }

    // Draws one frame into the current frame buffer of width × height pixels.
    void Draw(int width, int height, const C3DViewTransform& transform, const CSettings& settings);

  private:
    struct CLineSet
    {
        std::unique_ptr<QOpenGLVertexArrayObject> vao;
        QOpenGLBuffer buffer{QOpenGLBuffer::VertexBuffer};
        std::vector<int> firsts;
        std::vector<int> counts;
    };

    struct CSymbolSet
    {
        std::unique_ptr<QOpenGLVertexArrayObject> vao;
        QOpenGLBuffer buffer{QOpenGLBuffer::VertexBuffer};
        int count = 0;
    };

    void UploadLines(CLineSet& set, const C3DViewLineStrips& strips);
    void DrawLines(const CLineSet& set);
    static void ReleaseLines(CLineSet& set);
    void UploadSymbols(CSymbolSet& set, const std::vector<C3DViewSymbolVertex>& vertices);
    void DrawSymbols(const CSymbolSet& set);
    static void ReleaseSymbols(CSymbolSet& set);

    bool m_initialized = false;
    QOpenGLShaderProgram m_meshProgram;
    QOpenGLShaderProgram m_lineProgram;
    QOpenGLShaderProgram m_symbolProgram;
    std::unique_ptr<QOpenGLVertexArrayObject> m_meshVao;
    QOpenGLBuffer m_meshVertices{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer m_meshIndices{QOpenGLBuffer::IndexBuffer};
    // Index counts of the untouched subset and of the cut subsets, drawn in that order.
    int m_meshCounts[2] = {0, 0};
    CLineSet m_toolPaths;
    CLineSet m_rapids;
    CSymbolSet m_toolPathSymbols;
    CSymbolSet m_rapidSymbols;
    std::array<std::unique_ptr<QOpenGLTexture>, TEXTURE_COUNT> m_textures;
};
