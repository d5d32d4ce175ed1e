// CRenderView: the picture of the photo-realistic preview. It receives the picture in blocks of
// pixels as the renderer delivers them and shows it scaled to the window: stretched when the
// window's shape is the picture's (aspect ratios within 0.01), else letterboxed on black.
//
// Contract:
// - OpenImage makes a picture of at least 10 × 10 pixels (at most CRenderScene::MAX_SIZE a side)
//   for 1 (grey), 3 (RGB) or 4 (RGBA) channels, grey with white 25-pixel squares until the
//   blocks cover it; any other channel count or size leaves no picture.
// - WriteData writes rows ymin..ymax-1 of columns xmin..xmax-1 (exclusive ends), clipped to the
//   picture; the block must hold (ymax - ymin) rows of (xmax - xmin) pixels of bytesPerPixel
//   bytes, at least one byte per channel, or it is refused; empty data paints the block black.
//   RGBA colours are multiplied by their opacity.
// - The view is finished once, by MarkFinished; the wait cursor shows until then.
// User-interface thread only.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <span>

// Where a picture of pictureSize is drawn in a client of clientSize: the whole client when the
// sizes are equal or the aspect ratios differ by at most 0.01, else the largest rectangle of the
// picture's shape, centred (a negative margin counts as none).
[[nodiscard]] QRect GetRenderPictureRect(QSize clientSize, QSize pictureSize);

class CRenderView final : public QWidget
{
    Q_OBJECT

  public:
    // A block of the picture as the renderer delivers it.
    struct CBlock
    {
        int xmin = 0;
        int xmax = 0;
        int ymin = 0;
        int ymax = 0;
        int bytesPerPixel = 0;
        std::span<const std::uint8_t> data;
    };

    explicit CRenderView(QWidget* parent = nullptr);

    // True when the picture was made.
    bool OpenImage(int width, int height, int channels);
    // The pixels written, or -1 when the block is refused.
    int WriteData(const CBlock& block);
    void MarkFinished();

    [[nodiscard]] bool IsFinished() const { return m_finished; }
    [[nodiscard]] const QImage& GetPicture() const { return m_picture; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage m_picture;
    int m_channels = 0;
    bool m_finished = false;
};
