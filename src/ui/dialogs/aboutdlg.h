// CAboutDlg: the about box. It names the program (in bold), its version ("Version:" and the four
// numbers) and its legal notice, and carries a link to the maker's web site. The caption is
// "About" followed by the program's name. The link opens the site over https through the
// desktop; it is sized to its text and centred where the dialog placed it.
#pragma once

#include <QDialog>

class CHyperlink;
class QLabel;

class CAboutDlg final : public QDialog
{
    Q_OBJECT

  public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    [[nodiscard]] QLabel* GetProductLabel() const { return m_product; }
    [[nodiscard]] QLabel* GetVersionLabel() const { return m_version; }
    [[nodiscard]] QLabel* GetLegalLabel() const { return m_legal; }
    [[nodiscard]] CHyperlink* GetLink() const { return m_link; }

  private:
    QLabel* m_product;
    QLabel* m_version;
    QLabel* m_legal;
    CHyperlink* m_link;
};
