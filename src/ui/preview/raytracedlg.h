// CRayTraceDlg: "Picture Options", the size of the photo-realistic picture (and the fill choice
// the scene keeps). Sizes are whole pixels; OK clamps each to 100..3000 and keeps the dialog open
// with the field marked when one is no number.
#pragma once

#include "simulation/renderscene.h"

#include <QDialog>

class CNumberEdit;
class QCheckBox;
class QPushButton;

class CRayTraceDlg final : public QDialog
{
    Q_OBJECT

  public:
    // The picture settings of a scene.
    struct CSettings
    {
        int width = CRenderScene::DEFAULT_WIDTH;
        int height = CRenderScene::DEFAULT_HEIGHT;
        bool fillCuts = false;
        int fillColour = 0;
    };

    explicit CRayTraceDlg(const CSettings& settings, QWidget* parent = nullptr);

    // The settings as chosen; the caller reads them after OK.
    [[nodiscard]] const CSettings& GetSettings() const { return m_settings; }

    void accept() override;

  private:
    CSettings m_settings;
    CNumberEdit* m_width = nullptr;
    CNumberEdit* m_height = nullptr;
    QCheckBox* m_fillCuts = nullptr;
    QPushButton* m_colour = nullptr;
};
