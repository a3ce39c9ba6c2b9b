/*
 * Gives the program one fixed look and language, whatever desktop it runs on. ApplyApplicationLook
 * drives it: font substitutions first, then the Fusion-based style, the palette and style sheet,
 * the Chinese locale and Qt texts, and last the default font. Fonts are asked for by design name,
 * such as 宋体, and the substitution lists that QFont holds globally lead from that name to an
 * installed face, so SongFont depends on them being installed. The palette and the style sheet
 * repeat some colours, which have to be changed together.
 */
#include "platform/widgets/appstyle.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTranslator>

namespace {

// Calm blue-grey look for the whole program.
QPalette LookPalette() {
  QPalette p;
  const QColor window(0xe4, 0xea, 0xf2);
  const QColor button(0xe9, 0xee, 0xf5);
  const QColor text(0x10, 0x10, 0x10);
  const QColor highlight(0x33, 0x6e, 0xc1);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::AlternateBase, QColor(0xf3, 0xf6, 0xfa));
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::PlaceholderText, QColor(0x80, 0x88, 0x94));
  p.setColor(QPalette::Button, button);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, Qt::white);
  p.setColor(QPalette::Highlight, highlight);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xfb, 0xe0));
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::Light, Qt::white);
  p.setColor(QPalette::Midlight, QColor(0xf2, 0xf5, 0xf9));
  p.setColor(QPalette::Mid, QColor(0xb4, 0xbf, 0xce));
  p.setColor(QPalette::Dark, QColor(0x8c, 0x99, 0xab));
  p.setColor(QPalette::Shadow, QColor(0x5a, 0x64, 0x72));
  p.setColor(QPalette::Link, highlight);
  // The calls above name no colour group and so fill the disabled group too; these overrides must
  // come after them or they would be lost.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, QColor(0x90, 0x98, 0xa4));
  // A disabled input field takes the window's colour and blends into the background.
  p.setColor(QPalette::Disabled, QPalette::Base, window);
  return p;
}

// These rules win over the palette for the widgets they match, so the disabled button text and the
// tool tip colours repeat the palette's values. The group box's 9px top margin is the room its
// title is drawn in.
const char* const kStyleSheet = R"(
QPushButton {
  border: 1px solid #8796ac;
  border-radius: 3px;
  padding: 3px 12px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfeff, stop:1 #d9e2ee);
}
QPushButton:hover { border-color: #4f7fc0; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e3ecf8); }
QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #c9d6e8, stop:1 #e6edf6); }
QPushButton:default { border: 1px solid #3d68a8; }
QPushButton:focus { border: 1px solid #3d68a8; }
QPushButton:disabled { color: #9098a4; border-color: #b8c1cd; background: #e6ebf1; }
QGroupBox {
  border: 1px solid #a7b4c6;
  border-radius: 4px;
  margin-top: 9px;
  padding-top: 4px;
}
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 9px; padding: 0 3px; }
QToolBar {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7f9fc, stop:1 #d6dfeb);
  border-bottom: 1px solid #9eaec4;
  spacing: 2px;
  padding: 1px;
}
QToolBar QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 2px; }
QToolBar QToolButton:hover { border-color: #8fa9cc; background: #eef4fc; }
QToolBar QToolButton:pressed { background: #c9d8ec; }
QStatusBar { background: #dfe6ef; border-top: 1px solid #a9b6c8; }
QStatusBar::item { border: 1px solid #b1bdcc; border-radius: 0px; }
QToolTip {
  color: #101010;
  background: #fffbe0;
  border: 1px solid #8796ac;
  padding: 2px 4px;
  font-family: "宋体";
  font-size: 12px;
}
)";

// Fusion with the program's own hints: password fields show "*".
class LookStyle : public QProxyStyle {
 public:
  // QProxyStyle takes ownership of `base`.
  explicit LookStyle(QStyle* base) : QProxyStyle(base) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    // The hint's result is a character code; other hints go on to the base style.
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

}  // namespace

// The layouts rely on 宋体's half-width Latin letters, digits and space (6 px at 12 px):
// AR PL UMing has them, Noto Serif CJK does not (its digits are wider and its space
// narrower). The AR PL faces also keep a PDF's text layer readable, so the Noto faces
// are only the last resort.
const QStringList& SongFaces() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const QStringList faces = {QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"),
                                    QStringLiteral("Noto Serif CJK SC"),
                                    QStringLiteral("Noto Sans CJK SC")};
  return faces;
}

// Without a UKai face the Kai names fall to AR PL UMing CN before a Noto face, which keeps the
// half-width Latin letters.
const QStringList& KaiFaces() {
  static const QStringList faces = {QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UKai TW"),
                                    QStringLiteral("AR PL UMing CN"),
                                    QStringLiteral("Noto Serif CJK SC")};
  return faces;
}

void InstallFontSubstitutions() {
  for (const QString& song : {QStringLiteral("宋体"), QStringLiteral("华文中宋"),
                              QStringLiteral("SimSun"), QStringLiteral("STZhongsong")}) {
    // insertSubstitutions adds behind names already listed, so the list is emptied first to make
    // the order exactly that of SongFaces().
    QFont::removeSubstitutions(song);
    QFont::insertSubstitutions(song, SongFaces());
  }
  for (const QString& kai : {QStringLiteral("楷体_GB2312"), QStringLiteral("楷体"),
                             QStringLiteral("KaiTi_GB2312"), QStringLiteral("KaiTi")}) {
    QFont::removeSubstitutions(kai);
    QFont::insertSubstitutions(kai, KaiFaces());
  }
}

// Sized in pixels, not points, so text keeps its place in the layouts at any screen DPI. `pixels`
// must be above 0, as Qt ignores other sizes. SongFont(16) comes out unsmoothed, SongFont(17)
// smoothed.
QFont SongFont(int pixels, bool bold) {
  QFont font(QStringLiteral("宋体"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  // Up to 16 pixels the Song face carries hand-tuned bitmaps, crisp only without smoothing.
  font.setStyleStrategy(pixels <= 16 ? QFont::NoAntialias : QFont::PreferAntialias);
  return font;
}

QFont ProgramFont() { return SongFont(12); }

void ApplyApplicationLook(QApplication& app) {
  InstallFontSubstitutions();
  // create() returns null when Qt offers no Fusion style; the default style then stays, without
  // the "*" hint. setStyle takes ownership of the new style.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
    app.setStyle(new LookStyle(fusion));
  app.setPalette(LookPalette());
  // Decoded as UTF-8 because the tool tip rule names 宋体.
  app.setStyleSheet(QString::fromUtf8(kStyleSheet));

  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  // installTranslator does not take ownership, so the application is made the parent. When the
  // file cannot be loaded, the object is dropped and Qt's own texts stay untranslated.
  auto* qtTexts = new QTranslator(&app);
  if (qtTexts->load(QStringLiteral("qtbase_zh_CN"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(qtTexts);
  else
    delete qtTexts;

  app.setFont(ProgramFont());
}
