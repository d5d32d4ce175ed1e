// Every text a user reads comes from the string table: no string literal in the sources of the
// user interface (src/ui) may hold words, outside the ribbon's two text tables. A literal passes
// when, once its format fields ("%1", "%.2f"), markup ("<b>") and colour codes ("#FF0000") are
// taken out, it holds no run of two letters (punctuation, numbers, key tips); when it is an
// identifier that starts with a lower-case letter or a resource path (object and property names,
// icon names, shader variables, file extensions), or a settings key in its group ("Group/Key");
// or when it is one of the few technical names listed below with the reason it is no text.
// Comments, include lines and the messages of assertions are no user texts; raw strings hold shader
// code.
//
// The scanner checks itself on a small source that breaks the rule in each way once, so a
// scanner that finds nothing cannot pass unnoticed. Every number the windows name (uistrings.h)
// must have its text in the table.
#include "core/stringtable.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

const QString kSourceFolder =
    QString::fromStdString((fs::path(MIRVEX_TEST_DATA_DIR) / ".." / ".." / "src").string());

// The ribbon's own text tables: its layout with every label, and its command texts.
const QStringList kTextTables = {QStringLiteral("ui/ribbon/ribbontable.cpp"),
                                 QStringLiteral("ui/ribbon/ribboncommandtexts.cpp")};

// Literals that look like words and are none.
const QStringList kTechnicalNames = {
    QStringLiteral("DejaVu Sans"),      // the font of the rulers and the "No Part Defined" text
    QStringLiteral("Ostrand"),          // the organisation and program names of the settings
    QStringLiteral("Mirvex"),           //
    QStringLiteral("ApplicationLook"),  // settings keys, kept by name in the user's settings
    QStringLiteral("RecentFiles"),      //
    QStringLiteral("ToolPathFile"),     //
    QStringLiteral("<A HREF="),         // the task dialog's link markers
    QStringLiteral("Helvetica"),        // the help dialogs' link font
    QStringLiteral("CloseQuickHelp"),   // the help pages' element that hides the pane
    QStringLiteral("https://"),         // the schemes of the help dialogs' links
    QStringLiteral("mailto:"),          //
    QStringLiteral("+FN"),              // POV-Ray's option for a PNG picture
    QStringLiteral("PULSE_SERVER"),     // the environment that names the user's sound server
    QStringLiteral("XDG_RUNTIME_DIR"),  //
    // The clipboard format of cuts, an interchange name every copy of the program shares.
    QStringLiteral("MirvexClipboardFormatIndentifierCut"),
};

struct CLiteral
{
    int line;
    QString text;
};

// Whether position at of source lies within the parentheses of an assertion.
bool IsInsideAssertion(const QString& source, qsizetype at)
{
    const QString call = QStringLiteral("assert(");
    const qsizetype found = source.lastIndexOf(call, at);
    if (found < 0) return false;
    int depth = 0;
    for (qsizetype i = found + call.size(); i < at; ++i) {
        if (source[i] == QLatin1Char('(')) ++depth;
        if (source[i] == QLatin1Char(')') && --depth < 0) return false;
    }
    return true;
}

// The string literals of C++ source text with the line each starts on, leaving out comments,
// preprocessor lines, character literals, raw strings and the messages of assertions.
std::vector<CLiteral> FindLiterals(const QString& source)
{
    std::vector<CLiteral> literals;
    int line = 1;
    bool lineStart = true;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        const QChar next = i + 1 < source.size() ? source[i + 1] : QChar();
        if (c == QLatin1Char('\n')) {
            ++line;
            lineStart = true;
            continue;
        }
        if (lineStart && c == QLatin1Char('#')) {
            while (i < source.size() && source[i] != QLatin1Char('\n'))
                ++i;
            --i;
            continue;
        }
        if (!c.isSpace()) lineStart = false;
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            while (i < source.size() && source[i] != QLatin1Char('\n'))
                ++i;
            --i;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = source.indexOf(QStringLiteral("*/"), i + 2);
            line += static_cast<int>(source.mid(i, end - i).count(QLatin1Char('\n')));
            i = end + 1;
            continue;
        }
        // A digit separator (1'000) is no character literal.
        if (c == QLatin1Char('\'') && i > 0 && source[i - 1].isDigit() && next.isLetterOrNumber())
            continue;
        if (c == QLatin1Char('\'')) {
            for (++i; i < source.size() && source[i] != QLatin1Char('\''); ++i)
                if (source[i] == QLatin1Char('\\')) ++i;
            continue;
        }
        if (c == QLatin1Char('R') && next == QLatin1Char('"')) {
            const qsizetype open = source.indexOf(QLatin1Char('('), i);
            const QString close = QLatin1Char(')') + source.mid(i + 2, open - i - 2) + '"';
            const qsizetype end = source.indexOf(close, open);
            line += static_cast<int>(source.mid(i, end - i).count(QLatin1Char('\n')));
            i = end + close.size() - 1;
            continue;
        }
        if (c != QLatin1Char('"')) continue;
        const qsizetype start = i;
        QString text;
        for (++i; i < source.size() && source[i] != QLatin1Char('"'); ++i) {
            if (source[i] == QLatin1Char('\\') && i + 1 < source.size()) {
                ++i;
                text += source[i] == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : source[i];
                continue;
            }
            text += source[i];
        }
        if (!IsInsideAssertion(source, start)) literals.push_back({line, text});
    }
    return literals;
}

// Whether a literal could be a text the user reads.
bool IsUserText(const QString& literal)
{
    if (kTechnicalNames.contains(literal)) return false;
    static const QRegularExpression identifier(QStringLiteral("^(:/)?[a-z][A-Za-z0-9_./%-]*$"));
    if (identifier.match(literal).hasMatch()) return false;
    // A settings key in its group ("RememberedChoices/TabHeight"): kept by name, never shown.
    static const QRegularExpression settingsKey(
        QStringLiteral("^[A-Z][A-Za-z0-9]*(/[A-Z][A-Za-z0-9]*)+$"));
    if (settingsKey.match(literal).hasMatch()) return false;
    QString rest = literal;
    rest.remove(QRegularExpression(QStringLiteral("<[^<>]*>")));
    rest.remove(QRegularExpression(QStringLiteral("#[0-9A-Fa-f]{6}")));
    rest.remove(QRegularExpression(QStringLiteral("%[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z]")));
    return rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}")));
}

// "file:line: literal" for every user text in source.
QStringList UserTextsIn(const QString& file, const QString& source)
{
    QStringList found;
    for (const CLiteral& literal : FindLiterals(source))
        if (IsUserText(literal.text))
            found << QStringLiteral("%1:%2: \"%3\"").arg(file).arg(literal.line).arg(literal.text);
    return found;
}

QString ReadSource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace

class CUiTextsTest : public QObject
{
    Q_OBJECT

  private slots:
    // The scanner finds each kind of user text once and lets everything else pass.
    void scannerFindsWhatBreaksTheRule()
    {
        const QString source =
            QStringLiteral("#include \"ui/base/uistrings.h\"\n"
                           "// \"A comment\" is no text.\n"
                           "/* \"Nor is this\" */\n"
                           "void F()\n"
                           "{\n"
                           "    setObjectName(QStringLiteral(\"mainFrame\"));\n"
                           "    setWindowTitle(QStringLiteral(\"Grid Options\"));\n"
                           "    label->setText(QStringLiteral(\"<b>%1</b> (%.2f) #FF0000\"));\n"
                           "    button->setText(\"OK\");\n"
                           "    assert(ok && \"a message for developers\");\n"
                           "    const char quote = '\"';\n"
                           "    const char* shader = R\"(#version 330 core\n"
                           "    void main() {})\";\n"
                           "    QFont font(QStringLiteral(\"DejaVu Sans\"));\n"
                           "    box->addItem(QStringLiteral(\"Line\\nwith \\\"quotes\\\"\"), 0);\n"
                           "    icon = QIcon(QStringLiteral(\":/icons/%1.svg\"));\n"
                           "    settings.value(QStringLiteral(\"Group/LastFile\"));\n"
                           "}\n");
        QCOMPARE(UserTextsIn(QStringLiteral("sample.cpp"), source),
                 QStringList({QStringLiteral("sample.cpp:7: \"Grid Options\""),
                              QStringLiteral("sample.cpp:9: \"OK\""),
                              QStringLiteral("sample.cpp:15: \"Line\nwith \"quotes\"\"")}));
    }

    void noUserTextOutsideTheStringTable()
    {
        QStringList found;
        int files = 0;
        QDirIterator sources(kSourceFolder + QStringLiteral("/ui"),
                             {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            const QString path = sources.next();
            const QString relative = QDir(kSourceFolder).relativeFilePath(path);
            if (kTextTables.contains(relative)) continue;
            ++files;
            found << UserTextsIn(relative, ReadSource(path));
        }
        QVERIFY2(files > 40, "the sources of the user interface were read");
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Every number the windows name has its text in the table.
    void everyNamedNumberHasItsText()
    {
        const QString header = ReadSource(kSourceFolder + QStringLiteral("/ui/base/uistrings.h"));
        static const QRegularExpression number(
            QStringLiteral("inline constexpr unsigned (k\\w+) = (\\d+);"));
        int named = 0;
        for (const QRegularExpressionMatch& match : number.globalMatch(header)) {
            ++named;
            QVERIFY2(!GetResourceString(match.captured(2).toUInt()).empty(),
                     qPrintable(match.captured(1)));
        }
        QVERIFY2(named > 50, "the numbers of uistrings.h were read");
        QVERIFY(IsStringTableOrdered());
    }
};

QTEST_MAIN(CUiTextsTest)
#include "test_uitexts.moc"
