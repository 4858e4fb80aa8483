// Names that look like HTML typed into the wizard: the grids, lists and
// pages show them as typed and the race gets them unchanged; a logo that is
// a FIFO is refused instead of read for ever.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "customize_frm.h"
#include "markup_texts.h"
#include "race_setup_frm.h"
#include "racers_frm.h"
#include "track_setup_frm.h"
#include "wizard_rig.h"

using namespace velmora;
using namespace velmora::testing;
using Kind = ScriptedPrompter::Kind;

class MarkupNamesTest : public QObject {
  Q_OBJECT

  MarkupTexts markup_;

 private slots:
  void namesAreShownAndKeptAsTyped_data() {
    QTest::addColumn<QString>("name");
    for (const auto& [tag, name] : markup_.Rows())
      QTest::newRow(tag) << name;
  }
  void namesAreShownAndKeptAsTyped() {
    QFETCH(QString, name);
    WizardRig rig;
    rig.OpenForNewRace();
    TSetup_Form& form = *rig.form;
    const HangWatch watch("the wizard");

    Click(form.Track_Setup_Button);
    TTrack_Setup_Frm& track = *form.Track_Setup_Frm1;
    ChooseItem(track.Lanes_ComboBox, QStringLiteral("2"));
    ClickRow(track.Lanes_StringGrid, 1);
    TypeInto(track.Lane_Name_Edit, name);
    QCOMPARE(track.Lanes_StringGrid->Cell(0, 1), name);
    form.grab();

    Click(form.Race_Setup_Button);
    TRace_Setup_Frm& setup = *form.Race_Setup_Frm1;
    TypeInto(setup.GroupName_Edit, name);
    Click(setup.UseGroups_CheckBox);
    QCOMPARE(setup.Groups_StringGrid->Cell(0, 0), name);
    form.grab();

    Click(form.Racers_Button);
    TRacers_Frm& racers = *form.Racers_Frm1;
    TypeInto(racers.Car_Name_Edit, name);
    TypeInto(racers.Racer_Name_Edit, name);
    QCOMPARE(racers.Groups_ComboBox->itemText(0), name);
    QCOMPARE(RowTexts(racers.Racer_StringGrid, 1), (QStringList{"Racer 1", name, name, "1", ""}));
    form.grab();
    Click(racers.Add_Racer_Button);
    TypeInto(racers.Car_Name_Edit, QStringLiteral("Plain"));
    Click(form.Race_Setup_Button);
    Click(setup.UseGroups_CheckBox);  // one group would hold every racer

    Click(form.Customize_Button);
    TypeInto(form.Customize_Frm1->Race_Name_Edit, name);
    form.grab();

    Click(Find<QPushButton>(form.CurrentPage(), "Finish_Button"));
    QVERIFY2(form.isHidden(), qPrintable(rig.prompter.Texts(Kind::Information).join("/")));
    QCOMPARE(QString::fromStdString(rig.race.RaceName), name);
    QCOMPARE(QString::fromStdString(rig.race.Lanes[0].Name), name);
    QCOMPARE(QString::fromStdString(rig.race.Cars.Items[0].CarName), name);
  }

  // Choosing a FIFO (or a device) as the logo: it is no picture file, so it
  // is refused at once rather than read until the program is killed.
  void aLogoThatIsNoFileIsRefused() {
    WizardRig rig;
    rig.OpenForNewRace();
    Click(rig.form->Customize_Button);
    TCustomize_Frm& page = *rig.form->Customize_Frm1;
    for (const QString& path : {markup_.Fifo(), QStringLiteral("/dev/zero")}) {
      rig.prompter.ClearRequests();
      rig.prompter.QueuePicture(path);
      {
        const HangWatch watch("a logo that is no file");
        Click(page.Logo_Browse_Button);
      }
      const QStringList errors = rig.prompter.Texts(Kind::Error);
      QCOMPARE(errors.size(), 1);
      QVERIFY2(errors[0].contains(path) && errors[0].contains(QStringLiteral("not a file")),
               qPrintable(errors[0]));
      QCOMPARE(page.Logo_Path_Edit->text(), QString());
    }
  }
};

QTEST_MAIN(MarkupNamesTest)
#include "markup_names_test.moc"
