// Filling the displays from a race: the heat on show, the next heat, the
// standings, and races whose lists are shorter than they should be.
#include <QtTest>

#include "display_image.h"
#include "display_paint.h"
#include "leader_box.h"
#include "markup_texts.h"
#include "on_deck_grid.h"
#include "race_board.h"
#include "race_display_feed.h"

using namespace velmora;

namespace {

// Builds a car in group 0 with every other field left at its default.
TCar Car(const std::string& carName, const std::string& racer, const std::string& number) {
  TCar car;
  car.CarName = carName;
  car.RacerName = racer;
  car.CarNumber = number;
  car.Group = 0;
  return car;
}

// LaneCars holds one car position per lane, with 0 meaning an empty lane. Times are raw currency
// values. The heat counts as raced exactly when places are given, so Heat({4, 0, 3}) is unraced
// with an empty middle lane.
THeat Heat(TIntArray cars, std::vector<int64_t> times = {}, TIntArray places = {}) {
  THeat heat;
  heat.LaneCars = std::move(cars);
  for (int64_t t : times) {
    heat.Times.push_back(Currency::FromRaw(t));
  }
  heat.Places = std::move(places);
  heat.Raced = !heat.Places.empty();
  return heat;
}

// Three lanes, four racers (the third without a car name), a spare car.
// Round 1: a raced heat, an unraced one with an empty lane, one more, spare.
// Round 2: only its spare heat. Round 3: a corrupt heat with short lists
// and a position that is not a racer.
RaceState MakeRace() {
  // Lane colors are plain integers that the displays must pass through unchanged. The two preset
  // leaders are what every heat refresh is expected to hand to the leader box.
  RaceState race;
  race.LaneCount = 3;
  race.Lanes = {{"Red", 0x0000FF}, {"White", 0xFFFFFF}, {"Blue", 0xFF0000}};
  race.VehicleType = "Truck";
  race.Cars.Items = {Car("Comet", "Ann", "11"), Car("Bolt", "Ben", "12"), Car("", "Cy", "13"),
                     Car("Dart", "Di", "14"), TCar{}};
  race.RacerCount = 4;
  THeats first;
  first.Heats = {Heat({1, 2, 3}, {32145, 0, 30000}, {1, 3, 2}), Heat({4, 0, 3}), Heat({2, 3, 1}),
                 THeat{}};
  THeats second;
  second.Name = "Tie Breakers";
  second.Heats = {THeat{}};
  THeats third;
  third.Heats = {Heat({2, 99}, {25000}, {1, 2}), Heat({5, 1}), THeat{}};
  race.Rounds = {first, second, third};
  race.RoundCount = 3;
  race.Leaders.Items = {{"Comet", Currency::FromRaw(32145), 0},
                        {"Cy", Currency::FromRaw(30000), 2}};
  return race;
}

// "car/racer/number/time/place" of every board lane.
QStringList BoardRows(const TRaceBoard& board) {
  QStringList rows;
  for (const auto& r : board.CurrentRacers().Items) {
    rows << QString::fromStdString(r.CarName + "/" + r.RacerName + "/" + r.CarNumber + "/" +
                                   CurrencyToText(r.Time) + "/" + std::to_string(r.Place));
  }
  return rows;
}

QStringList GridRows(const TOnDeckGrid& grid) {
  QStringList rows;
  for (const auto& r : grid.Racers().Items) {
    rows << QString::fromStdString(r);
  }
  return rows;
}

const QString kNone = "<none>/<none>/<none>/0/0";

}  // namespace

class RaceDisplayFeedTest : public QObject {
  Q_OBJECT

 private slots:
  void lanes() {
    RaceState race = MakeRace();
    TRaceBoard board;
    TOnDeckGrid grid;
    ShowRaceLanes(race, board, grid);
    QCOMPARE(board.LaneCount(), 3);
    QCOMPARE(grid.LaneCount(), 3);
    QCOMPARE(board.VehicleType(), std::string("Truck"));
    QCOMPARE(board.Lanes().Items[2].Name, std::string("Blue"));
    QCOMPARE(board.Lanes().Items[2].Color, 0xFF0000);
    QCOMPARE(grid.Lanes().Items[0].Name, std::string("Red"));
    QCOMPARE(grid.Lanes().Items[0].Color, 0x0000FF);

    // A lane list shorter than the lane count leaves the last lanes empty.
    race.Lanes.resize(1);
    // Only one lane is listed for two lanes. Lane 2 on a board that was already set keeps "White",
    // while fresh displays get an empty name and color 0, so lanes past the list are not cleared.
    race.LaneCount = 2;
    ShowRaceLanes(race, board, grid);
    QCOMPARE(board.Lanes().Items.size(), size_t{2});
    QCOMPARE(board.Lanes().Items[1].Name, std::string("White"));  // kept from before
    TRaceBoard fresh;
    TOnDeckGrid freshGrid;
    ShowRaceLanes(race, fresh, freshGrid);
    QCOMPARE(fresh.Lanes().Items[1].Name, std::string());
    QCOMPARE(freshGrid.Lanes().Items[1].Color, 0);
  }

  // Heat numbers are 1-based. The on-deck column names the next heat's cars, and a car without a
  // car name shows as "<Racer n>". In round 1, heat 1 (cars 1, 2, 3) is on the board and heat 2
  // (4, 0, 3) is on deck. Bolt's zero time shows as 0/0 even though Places gives it 3.
  void heat_data() {
    QTest::addColumn<int>("round");
    QTest::addColumn<int>("heat");
    QTest::addColumn<int>("totalHeats");
    QTest::addColumn<QStringList>("board");
    QTest::addColumn<QStringList>("onDeck");
    QTest::newRow("raced heat, next has an empty lane and a car without a name")
        << 1 << 1 << 3 << QStringList{"Comet/Ann/11/3.2145/1", "Bolt/Ben/12/0/0", "/Cy/13/3/2"}
        << QStringList{"Dart", "<none>", "<Racer 3>"};
    QTest::newRow("unraced heat with an empty lane")
        << 1 << 2 << 3 << QStringList{"Dart/Di/14/0/0", kNone, "/Cy/13/0/0"}
        << QStringList{"Bolt", "<Racer 3>", "Comet"};
    QTest::newRow("last heat of the round: nothing on deck")
        << 1 << 3 << 3 << QStringList{"Bolt/Ben/12/0/0", "/Cy/13/0/0", "Comet/Ann/11/0/0"}
        << QStringList{"<none>", "<none>", "<none>"};
    // Round 2 has only a spare heat, so it shows nothing on the board or on deck.
    QTest::newRow("round of only the spare heat") << 2 << 1 << 1 << QStringList{kNone, kNone, kNone}
                                                  << QStringList{"<none>", "<none>", "<none>"};
    QTest::newRow("short lists and a position that is not a racer")
        << 3 << 1 << 2 << QStringList{"Bolt/Ben/12/2.5/1", kNone, kNone}
        << QStringList{"<none>", "Comet", "<none>"};
    QTest::newRow("round beyond the race") << 4 << 1 << 2 << QStringList{kNone, kNone, kNone}
                                           << QStringList{"<none>", "<none>", "<none>"};
    QTest::newRow("no race yet") << 0 << 0 << 0 << QStringList{kNone, kNone, kNone}
                                 << QStringList{"<none>", "<none>", "<none>"};
    QTest::newRow("heat beyond the round") << 1 << 9 << 12 << QStringList{kNone, kNone, kNone}
                                           << QStringList{"<none>", "<none>", "<none>"};
  }
  // Each case also checks that the leader box gets race.Leaders unchanged, even when the heat is
  // out of range.
  void heat() {
    QFETCH(int, round);
    QFETCH(int, heat);
    QFETCH(int, totalHeats);
    QFETCH(QStringList, board);
    QFETCH(QStringList, onDeck);
    RaceState race = MakeRace();
    race.CurrentRound = round;
    race.CurrentHeat = heat;
    race.TotalHeats = totalHeats;
    TRaceBoard raceBoard;
    TOnDeckGrid grid;
    TLeaderBox box;
    ShowRaceLanes(race, raceBoard, grid);
    // Old values that a refresh must replace.
    for (auto& r : raceBoard.CurrentRacers().Items) {
      r.Time = Currency::FromWhole(9);
      r.Place = 9;
    }
    ShowRaceHeat(race, raceBoard, grid, box);
    // The current heat and total heats are passed through as given, even out of range, such as
    // heat 9 of 12.
    QCOMPARE(raceBoard.CurrentHeat(), heat);
    QCOMPARE(raceBoard.TotalHeats(), totalHeats);
    QCOMPARE(BoardRows(raceBoard), board);
    QCOMPARE(GridRows(grid), onDeck);
    QCOMPARE(box.Leaders().Items.size(), size_t{2});
    QCOMPARE(box.Leaders().Items[1].Name, std::string("Cy"));
  }

  void scoreTypeCaption_data() {
    QTest::addColumn<int>("scoring");
    QTest::addColumn<QString>("caption");
    // Cumulative time is captioned "Avg" and fastest time "Best Time".
    QTest::newRow("average time") << int(ScoringType::AverageTime) << "Avg Time";
    QTest::newRow("points") << int(ScoringType::Points) << "Avg Pts";
    QTest::newRow("cumulative time") << int(ScoringType::CumulativeTime) << "Avg";
    QTest::newRow("fastest time") << int(ScoringType::FastestTime) << "Best Time";
  }
  void scoreTypeCaption() {
    QFETCH(int, scoring);
    QFETCH(QString, caption);
    QCOMPARE(QString::fromStdString(ScoreCaptionOf(static_cast<ScoringType>(scoring))), caption);
  }

  // Names that look like HTML reach the three displays and are painted as
  // text; nothing is loaded from the <img> they name.
  void markupNamesArePaintedAsText() {
    // The first three cars get the markup texts as both car and racer names. The lanes get them in
    // reverse order, and three leaders with those names are added after the two preset ones.
    testing::MarkupTexts markup;
    RaceState race = MakeRace();
    for (size_t i = 0; i < 3; ++i) {
      race.Cars.Items[i].CarName = race.Cars.Items[i].RacerName =
          markup.Names()[static_cast<qsizetype>(i)].toStdString();
      race.Lanes[i].Name = markup.Names()[static_cast<qsizetype>(2 - i)].toStdString();
      race.Leaders.Items.push_back({race.Cars.Items[i].CarName, Currency::FromRaw(30000), 0});
    }
    race.CurrentRound = 1;
    race.CurrentHeat = 1;
    race.TotalHeats = 3;
    TRaceBoard board;
    TOnDeckGrid deck;
    TLeaderBox leaders;
    const testing::HangWatch watch("the displays");
    ShowRaceLanes(race, board, deck);
    ShowRaceHeat(race, board, deck, leaders);
    // The name must reach the board exactly as given, with nothing stripped or escaped.
    QCOMPARE(QString::fromStdString(board.CurrentRacers().Items[0].CarName), markup.Names()[0]);
    // grab() paints each widget, so a non-null image shows that painting of every display
    // completed.
    for (QWidget* display : std::initializer_list<QWidget*>{&board, &deck, &leaders}) {
      const QImage image = display->grab().toImage();
      QVERIFY(!image.isNull());
    }
    // The leader box has no red of its own: a red "BIG" would be markup.
    const QImage box = leaders.grab().toImage();
    // Counts pure red pixels across the whole grabbed leader box.
    int red = 0;
    for (int y = 0; y < box.height(); ++y)
      for (int x = 0; x < box.width(); ++x)
        red += box.pixelColor(x, y) == QColor(255, 0, 0);
    QCOMPARE(red, 0);
  }

  // A withdrawn car's entry in the leader box ends in "(withdrawn)" instead
  // of a score, its name cut so the mark always shows inside the box; the
  // others are drawn as before.
  void withdrawnCarsAreMarkedInTheLeaderBox_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << "Bolt";
    QTest::newRow("long") << "Supercalifragilisticexpialidocious Express";
    QTest::newRow("markup") << "<font size=7 color=red>BIG</font>";
  }
  // The withdrawn car is the second car. As the fourth leader it is drawn on row 3, at y 52 + 60 =
  // 112.
  void withdrawnCarsAreMarkedInTheLeaderBox() {
    using namespace displays;
    QFETCH(QString, name);
    RaceState race = MakeRace();
    race.CurrentRound = 1;
    race.CurrentHeat = 1;
    race.TotalHeats = 3;
    race.Cars.Items[1].CarName = name.toStdString();
    race.Cars.Items[1].Withdrawn = true;
    race.Leaders.Items = {{"Comet", Currency::FromRaw(32145), 0},
                          {"Cy", Currency::FromRaw(33000), 2},
                          {"Dart", Currency::FromRaw(34000), 3},
                          {name.toStdString(), Currency::FromRaw(31000), 1}};
    TRaceBoard board;
    TOnDeckGrid deck;
    TLeaderBox box;
    ShowRaceLanes(race, board, deck);
    ShowRaceHeat(race, board, deck, box);
    const QImage image = testing::Render(box);

    QImage blue(TLeaderBox::kWidth, TLeaderBox::kHeight, QImage::Format_RGB32);
    blue.fill(kBlue);
    auto expected = [&blue](int y, const QString& text) {
      return testing::InkBounds(
          testing::WithText(blue, TLeaderBox::kNameLeft, y, text, 10, kYellow), blue.rect(),
          kYellow);
    };
    const QFontMetrics metrics(DisplayFont(10));
    const QString mark = QString::fromLatin1(TLeaderBox::kWithdrawnMark);
    // The name is elided to the width between kNameLeft and kTextRight, less the mark's width, and
    // then the mark is appended. This keeps the mark whole whatever the name's length.
    const QString shown = metrics.elidedText(name, Qt::ElideRight,
                                             TLeaderBox::kTextRight - TLeaderBox::kNameLeft -
                                                 metrics.horizontalAdvance(mark)) +
                          mark;
    const int y = 52 + 20 * 3;
    const QRect row(11, y - 4, 203, 20);
    const QRect ink = testing::InkBounds(image, row, kYellow);
    QCOMPARE(ink, expected(y, shown));
    QVERIFY(shown.endsWith(QStringLiteral(" (withdrawn)")));
    // The row's ink must end at or before kTextRight, so even a long withdrawn name stays inside
    // the text area.
    QVERIFY(ink.right() <= TLeaderBox::kTextRight);
    // The car still in the race above it keeps its name and score.
    QCOMPARE(testing::InkBounds(image, QRect(11, 52 + 40 - 4, 125, 20), kYellow),
             expected(52 + 40, QStringLiteral("Dart")));
    QVERIFY(testing::CountColor(image, QRect(137, 52 + 40 - 4, 77, 20), kYellow) > 0);
    QCOMPARE(testing::CountColor(image, image.rect(), kRed), 0);

    // Back in the race (another race loaded): no mark.
    race.Cars.Items[1].Withdrawn = false;
    // Only ShowRaceHeat is called again. The withdrawn row's ink must now end before the score
    // column, so the mark is gone.
    ShowRaceHeat(race, board, deck, box);
    const QImage again = testing::Render(box);
    QVERIFY(testing::InkBounds(again, QRect(11, y - 4, 125, 20), kYellow).right() <
            TLeaderBox::kScoreLeft);
  }
};

// Generates main() to run every private slot of the test class, with each _data slot supplying
// rows to its namesake.
QTEST_MAIN(RaceDisplayFeedTest)
#include "race_display_feed_test.moc"
