// "Awards": one award certificate per racer in standings order, shown in a
// page preview with a strip of thumbnails, and printed on the default
// printer. Shown beside the main window, which stays enabled.
//
// "Certificates >>" widens the window to show which certificates to make:
// overall places (ticked), places in each group and how many per group, and
// the finals podium. Withdrawn racers never get one.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>

#include <functional>

#include "certificate.h"
#include "child_window.h"
#include "page_printing.h"
#include "print_preview.h"
#include "prompter.h"
#include "race_types.h"

namespace velmora {

class Tawards_form : public ChildWindow {
  Q_OBJECT

 public:
  Tawards_form(RaceState& race, Prompter& prompter, PrinterSource& printers,
               QWidget* parent = nullptr);

  // Where "today" comes from: the clock in the program, a fixed day in tests.
  void SetDateSource(std::function<QDate()> source) { today_ = std::move(source); }
  // True while Generate Awards is making pages.
  bool Generating() const { return generating_; }
  // Runs after each certificate is drawn, before pending events are handled
  // (benchmarks time the window's responsiveness with it).
  void SetPageDrawnHook(std::function<void(int index)> hook) { pageDrawn_ = std::move(hook); }

  TThumbnailPreview* ThumbnailPreview;
  QScrollArea* PreviewContainer_ScrollBox;
  TPrintPreview* PrintPreview;
  QLabel* BorderColor_Label;
  QLabel* Heading_Color_Label;
  QLabel* Lettering1_Color_Label;
  QLabel* Lettering2_Color_Label;
  QLabel* Lettering3_Color_Label;
  QComboBox* Border_Color_ComboBox;
  QComboBox* Heading_Color_Combo;
  QComboBox* Lettering1_Color_Combo;
  QComboBox* Lettering2_Color_Combo;
  QComboBox* Lettering3_Color_Combo;
  QPushButton* GenerateAwards_Button;
  QPushButton* PrintCurrent;
  QPushButton* PrintAll;

  // The choice of certificates, beside the controls above.
  QPushButton* Certificates_Button;  // checkable; shows Certificates_GroupBox
  QGroupBox* Certificates_GroupBox;
  QCheckBox* OverallPlaces_CheckBox;
  QCheckBox* GroupPlaces_CheckBox;
  QLabel* PerGroup_Label;
  QSpinBox* PerGroup_SpinBox;  // 0 shows "All"
  QCheckBox* FinalsPodium_CheckBox;

  // What the choice controls say.
  AwardChoice ChosenAwards() const;

 public slots:
  void GenerateAwards_ButtonClick();
  void PrintCurrentClick();
  void PrintAllClick();
  void Certificates_ButtonToggled(bool shown);

 private:
  void MakeChoiceControls();
  CertificateStyle ChosenStyle() const;
  void SetGenerating(bool generating);
  void Print(int first, int last);

  RaceState& race_;
  Prompter& prompter_;
  PrinterSource& printers_;
  std::function<QDate()> today_;
  std::function<void(int)> pageDrawn_;
  bool generating_ = false;
};

}  // namespace velmora
