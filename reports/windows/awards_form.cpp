/*
 * Builds the awards window: colour lists with labels, a certificate preview with its thumbnails,
 * buttons to generate and print, and a certificate-choice panel that stays hidden until the
 * Certificates button widens the window. Generating reads the chosen awards and colours, asks
 * CertificatesOf for the set from the race, and draws each entry as one page of the preview's
 * document, handling events between pages. While that runs, generating_ disables the buttons and
 * makes Print return at once. A ScopeExit ends the document and clears the flag however the loop
 * ends. Printing sends a 1-based page range of the same document to the default printer taken from
 * PrinterSource.
 */
#include "awards_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPrinter>
#include <QVBoxLayout>

#include "option_controls.h"

namespace velmora {
namespace {

// The width runs from x to 2 pixels short of the lists. For example, x = 200 gives 280 - 200 - 2 =
// 78.
QLabel* PlacedLabel(QWidget* parent, const char* name, const QString& caption, int x, int y) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  // Up to the lists beside it at x = 280.
  label->setGeometry(x, y, 280 - x - 2, 21);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

// Every colour list is 89 by 21 pixels and starts on item `initial`; the parent widget owns it.
QComboBox* ColorList(QWidget* parent, const char* name, const QStringList& items, int initial,
                     int x, int y) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->addItems(items);
  list->setCurrentIndex(initial);
  list->setGeometry(x, y, 89, 21);
  return list;
}

// Undoes a change when the scope ends, however it ends.
template <typename Undo>
class ScopeExit {
 public:
  explicit ScopeExit(Undo undo) : undo_(std::move(undo)) {}
  ~ScopeExit() { undo_(); }
  // Copying is deleted so that the undo runs exactly once.
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  Undo undo_;
};

// The window as created, and as widened by the choice of certificates.
constexpr int kWidth = 536;
constexpr int kHeight = 368;
// Added to kWidth while the choice panel shows, giving 536 + 200 = 736.
constexpr int kChoiceWidth = 200;

// Indices in the colour lists.
constexpr int kBlack = 1;
constexpr int kBlue = 2;
constexpr int kGold = 3;
constexpr int kGray = 4;

}  // namespace

// race, prompter and printers are held by reference and must outlive the window. today_ supplies
// the date given to CertificatesOf.
Tawards_form::Tawards_form(RaceState& race, Prompter& prompter, PrinterSource& printers,
                           QWidget* parent)
    : ChildWindow(parent),
      race_(race),
      prompter_(prompter),
      printers_(printers),
      today_(&QDate::currentDate) {
  RegisterCertificateFonts();
  setObjectName(QStringLiteral("awards_form"));
  setWindowTitle(QStringLiteral("Awards"));
  setWindowFlags(DialogWindowFlags());
  setFixedSize(kWidth, kHeight);

  ThumbnailPreview = new TThumbnailPreview(this);
  ThumbnailPreview->setObjectName(QStringLiteral("ThumbnailPreview"));
  ThumbnailPreview->setGeometry(0, 0, 161, 368);

  PreviewContainer_ScrollBox = new QScrollArea(this);
  PreviewContainer_ScrollBox->setObjectName(QStringLiteral("PreviewContainer_ScrollBox"));
  PreviewContainer_ScrollBox->setGeometry(190, 8, 300, 216);
  // Not resizable, so the preview keeps its own size and the scroll area scrolls over it.
  PreviewContainer_ScrollBox->setWidgetResizable(false);
  PreviewContainer_ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Created without a parent; setWidget below makes the scroll area its owner.
  PrintPreview = new TPrintPreview;
  PrintPreview->setObjectName(QStringLiteral("PrintPreview"));
  PrintPreview->setGeometry(0, 0, 296, 212);
  PreviewContainer_ScrollBox->setWidget(PrintPreview);
  ThumbnailPreview->SetPrintPreview(PrintPreview);

  BorderColor_Label =
      PlacedLabel(this, "BorderColor_Label", QStringLiteral("Border color"), 200, 232);
  Heading_Color_Label =
      PlacedLabel(this, "Heading_Color_Label", QStringLiteral("Heading color"), 200, 256);
  Lettering1_Color_Label =
      PlacedLabel(this, "Lettering1_Color_Label", QStringLiteral("Lettering 1 color"), 200, 280);
  Lettering2_Color_Label =
      PlacedLabel(this, "Lettering2_Color_Label", QStringLiteral("Lettering 2 color"), 200, 304);
  Lettering3_Color_Label =
      PlacedLabel(this, "Lettering3_Color_Label", QStringLiteral("Lettering 3 color"), 200, 328);

  // The four lettering lists share one item list; the border list has its own and starts on item
  // 0.
  const QStringList colors = LetteringColorItems();
  Border_Color_ComboBox = ColorList(this, "Border_Color_ComboBox", BorderColorItems(), 0, 280, 232);
  Heading_Color_Combo = ColorList(this, "Heading_Color_Combo", colors, kBlue, 280, 256);
  Lettering1_Color_Combo = ColorList(this, "Lettering1_Color_Combo", colors, kBlack, 280, 280);
  Lettering2_Color_Combo = ColorList(this, "Lettering2_Color_Combo", colors, kGray, 280, 304);
  Lettering3_Color_Combo = ColorList(this, "Lettering3_Color_Combo", colors, kGold, 280, 328);
  BorderColor_Label->setBuddy(Border_Color_ComboBox);
  Heading_Color_Label->setBuddy(Heading_Color_Combo);
  Lettering1_Color_Label->setBuddy(Lettering1_Color_Combo);
  Lettering2_Color_Label->setBuddy(Lettering2_Color_Combo);
  Lettering3_Color_Label->setBuddy(Lettering3_Color_Combo);

  GenerateAwards_Button = PlacedButton(this, "GenerateAwards_Button",
                                       QStringLiteral("Generate Awards"), 392, 232, 99, 25);
  PrintCurrent = PlacedButton(this, "PrintCurrent", QStringLiteral("Print"), 392, 288, 99, 25);
  PrintAll = PlacedButton(this, "PrintAll", QStringLiteral("Print All"), 392, 320, 99, 25);
  PrintCurrent->setToolTip(QStringLiteral("Prints the certificate on show"));
  PrintAll->setToolTip(QStringLiteral("Prints every certificate"));

  // Keyboard order: the lists top to bottom, then the buttons, then the pages.
  QWidget::setTabOrder(Border_Color_ComboBox, Heading_Color_Combo);
  QWidget::setTabOrder(Heading_Color_Combo, Lettering1_Color_Combo);
  QWidget::setTabOrder(Lettering1_Color_Combo, Lettering2_Color_Combo);
  QWidget::setTabOrder(Lettering2_Color_Combo, Lettering3_Color_Combo);
  QWidget::setTabOrder(Lettering3_Color_Combo, GenerateAwards_Button);
  QWidget::setTabOrder(GenerateAwards_Button, PrintCurrent);
  QWidget::setTabOrder(PrintCurrent, PrintAll);
  QWidget::setTabOrder(PrintAll, ThumbnailPreview);
  QWidget::setTabOrder(ThumbnailPreview, PreviewContainer_ScrollBox);

  // Called after the tab order above because its own order continues from
  // PreviewContainer_ScrollBox.
  MakeChoiceControls();

  connect(GenerateAwards_Button, &QPushButton::clicked, this,
          &Tawards_form::GenerateAwards_ButtonClick);
  connect(PrintCurrent, &QPushButton::clicked, this, &Tawards_form::PrintCurrentClick);
  connect(PrintAll, &QPushButton::clicked, this, &Tawards_form::PrintAllClick);
}

void Tawards_form::MakeChoiceControls() {
  // In the free space between Generate Awards and Print.
  Certificates_Button = PlacedButton(this, "Certificates_Button", QStringLiteral("Certificates >>"),
                                     392, 260, 99, 25);
  Certificates_Button->setCheckable(true);
  Certificates_Button->setToolTip(QStringLiteral("Choose which certificates to make"));

  Certificates_GroupBox = new QGroupBox(QStringLiteral("Certificates"), this);
  Certificates_GroupBox->setObjectName(QStringLiteral("Certificates_GroupBox"));
  // Placed at x = kWidth, just past the right edge of the unwidened window, and inset 8 pixels:
  // 192 by 352.
  Certificates_GroupBox->setGeometry(kWidth, 8, kChoiceWidth - 8, kHeight - 16);
  Certificates_GroupBox->hide();
  const auto check = [this](const char* name, const QString& caption, bool ticked) {
    auto* box = new QCheckBox(caption, Certificates_GroupBox);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(ticked);
    return box;
  };
  OverallPlaces_CheckBox = check("OverallPlaces_CheckBox", QStringLiteral("Overall places"), true);
  GroupPlaces_CheckBox =
      check("GroupPlaces_CheckBox", QStringLiteral("Places in each group"), false);
  PerGroup_Label = new QLabel(QStringLiteral("How many per group"), Certificates_GroupBox);
  PerGroup_Label->setObjectName(QStringLiteral("PerGroup_Label"));
  PerGroup_SpinBox = new QSpinBox(Certificates_GroupBox);
  PerGroup_SpinBox->setObjectName(QStringLiteral("PerGroup_SpinBox"));
  // 0 shows as "All"; any other value is a count, starting at 3.
  PerGroup_SpinBox->setRange(0, 9999);
  PerGroup_SpinBox->setSpecialValueText(QStringLiteral("All"));
  PerGroup_SpinBox->setValue(3);
  // Starts disabled to match the unticked GroupPlaces_CheckBox. The toggled connections below only
  // follow later changes.
  PerGroup_SpinBox->setEnabled(false);
  PerGroup_Label->setBuddy(PerGroup_SpinBox);
  PerGroup_Label->setEnabled(false);
  FinalsPodium_CheckBox = check("FinalsPodium_CheckBox", QStringLiteral("Finals podium"), false);
  auto* note =
      new QLabel(QStringLiteral("Withdrawn racers get no certificate."), Certificates_GroupBox);
  note->setObjectName(QStringLiteral("Certificates_Note_Label"));
  note->setWordWrap(true);

  auto* layout = new QVBoxLayout(Certificates_GroupBox);
  layout->addWidget(OverallPlaces_CheckBox);
  layout->addWidget(GroupPlaces_CheckBox);
  auto* perGroup = new QVBoxLayout;
  // Indents the per-group controls 20 pixels under the group places box they depend on.
  perGroup->setContentsMargins(20, 0, 0, 0);
  perGroup->addWidget(PerGroup_Label);
  perGroup->addWidget(PerGroup_SpinBox);
  layout->addLayout(perGroup);
  layout->addWidget(FinalsPodium_CheckBox);
  layout->addStretch(1);
  layout->addWidget(note);

  // After the keyboard order above, which stays as it is.
  QWidget::setTabOrder(PreviewContainer_ScrollBox, Certificates_Button);
  QWidget::setTabOrder(Certificates_Button, OverallPlaces_CheckBox);
  QWidget::setTabOrder(OverallPlaces_CheckBox, GroupPlaces_CheckBox);
  QWidget::setTabOrder(GroupPlaces_CheckBox, PerGroup_SpinBox);
  QWidget::setTabOrder(PerGroup_SpinBox, FinalsPodium_CheckBox);

  connect(Certificates_Button, &QPushButton::toggled, this,
          &Tawards_form::Certificates_ButtonToggled);
  connect(GroupPlaces_CheckBox, &QCheckBox::toggled, PerGroup_SpinBox, &QWidget::setEnabled);
  connect(GroupPlaces_CheckBox, &QCheckBox::toggled, PerGroup_Label, &QWidget::setEnabled);
}

// For example, shown widens the window to 736 by 368 and relabels the button "<<"; hiding restores
// 536.
void Tawards_form::Certificates_ButtonToggled(bool shown) {
  Certificates_Button->setText(shown ? QStringLiteral("Certificates <<")
                                     : QStringLiteral("Certificates >>"));
  setFixedSize(shown ? kWidth + kChoiceWidth : kWidth, kHeight);
  Certificates_GroupBox->setVisible(shown);
}

// Read whether or not the panel is visible. PerGroup is 0 when the spin box shows "All".
AwardChoice Tawards_form::ChosenAwards() const {
  AwardChoice choice;
  choice.OverallPlaces = OverallPlaces_CheckBox->isChecked();
  choice.GroupPlaces = GroupPlaces_CheckBox->isChecked();
  choice.PerGroup = PerGroup_SpinBox->value();
  choice.FinalsPodium = FinalsPodium_CheckBox->isChecked();
  return choice;
}

// Each list's current index is turned into a picture or colour by BorderPicture and
// LetteringColor.
CertificateStyle Tawards_form::ChosenStyle() const {
  CertificateStyle style;
  style.Border = BorderPicture(Border_Color_ComboBox->currentIndex());
  style.Heading = LetteringColor(Heading_Color_Combo->currentIndex());
  style.Lettering1 = LetteringColor(Lettering1_Color_Combo->currentIndex());
  style.Lettering2 = LetteringColor(Lettering2_Color_Combo->currentIndex());
  style.Lettering3 = LetteringColor(Lettering3_Color_Combo->currentIndex());
  return style;
}

void Tawards_form::SetGenerating(bool generating) {
  generating_ = generating;
  // A second request cannot start while the first one runs.
  GenerateAwards_Button->setEnabled(!generating);
  PrintCurrent->setEnabled(!generating);
  PrintAll->setEnabled(!generating);
}

void Tawards_form::GenerateAwards_ButtonClick() {
  RunGuarded(prompter_, [this] {
    // processEvents in the loop below can run this handler again; the flag stops a nested run. A
    // race without racers makes nothing, and says nothing.
    if (generating_ || race_.RacerCount <= 0)
      return;
    // The race may change while events are handled between pages (a timer
    // line, a loaded file); the certificates print the race as it was when
    // the button was pressed.
    const AwardChoice choice = ChosenAwards();
    const CertificateSet set = CertificatesOf(race_, today_(), choice);
    if (set.Entries.empty()) {
      // The preview keeps what it showed; a choice that makes nothing says why.
      const std::string reason = NoAwardsReason(race_, choice);
      if (!reason.empty())
        prompter_.Information(QString::fromStdString(reason));
      return;
    }
    // Read before generating starts, so colour changes made during generation do not affect this
    // set.
    const CertificateStyle style = ChosenStyle();
    SetGenerating(true);
    // Declared after SetGenerating(true) so that the flag is cleared even if drawing throws. The
    // document is ended only if it is still open.
    const ScopeExit done([this] {
      if (PrintPreview->Document().IsOpen())
        PrintPreview->EndDoc();
      SetGenerating(false);
    });
    PrintPreview->BeginDoc();
    const int count = static_cast<int>(set.Entries.size());
    // NewPage runs only between entries, so n entries make n pages. For example, with 3 entries a
    // new page follows entries 0 and 1 but not 2.
    for (int i = 0; i < count; ++i) {
      DrawCertificate(PrintPreview->Document(), style, set, set.Entries[static_cast<size_t>(i)]);
      // The optional callback receives the 0-based index of the page just drawn.
      if (pageDrawn_)
        pageDrawn_(i);
      // The preview and thumbnails grow while the certificates are made.
      QCoreApplication::processEvents();
      if (i + 1 < count)
        PrintPreview->NewPage();
    }
  });
}

void Tawards_form::PrintCurrentClick() {
  RunGuarded(prompter_, [this] {
    // CurrentPage counts from 0 and Print counts from 1, so showing page 0 prints page 1 to 1.
    const int page = PrintPreview->CurrentPage() + 1;
    Print(page, page);
  });
}

void Tawards_form::PrintAllClick() {
  // With no pages this asks for 1 to 0, which Print rejects after the printer check.
  RunGuarded(prompter_, [this] { Print(1, PrintPreview->PageCount()); });
}

// The printer is looked up before the pages are checked, so a missing printer is reported even
// when nothing has been generated.
void Tawards_form::Print(int first, int last) {
  if (generating_)
    return;
  // Without a printer the user is told so, pages or not.
  std::unique_ptr<QPrinter> printer = printers_.DefaultPrinter();
  if (!printer) {
    prompter_.Information(QString::fromLatin1(kNoPrinterMessage));
    return;
  }
  if (PrintPreview->PageCount() == 0 || first < 1)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor even if PrintPages throws.
  const ScopeExit restore([] { QApplication::restoreOverrideCursor(); });
  PrintPages(PrintPreview->Document(), *printer, first, last);
}

}  // namespace velmora
