// The audience window at 4K (3840 x 2160): a repaint of each scene, and a
// new snapshot laid out and painted, on an eight-lane race of 200 cars in
// four groups. The target is under 16 ms, one frame at 60 Hz.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "audience_form.h"
#include "race_builder.h"
#include "race_module.h"
#include "race_snapshot.h"

namespace velmora::testing {
namespace {

// Heat h puts car 1 + (h + 25l) % 200 in lane l: heat 0 runs cars 1, 26, 51 and so on up to 176.
// The eight offsets differ mod 200, so no car appears twice in a heat, and over the 200 heats
// every car runs once in each lane.
std::shared_ptr<const RaceSnapshot> BenchRace(uint64_t version) {
  std::vector<TIntArray> heats;
  for (int h = 0; h < 200; ++h) {
    TIntArray lanes;
    for (int l = 0; l < 8; ++l)
      lanes.push_back(1 + (h + l * 25) % 200);
    heats.push_back(lanes);
  }
  RaceState race = MakeRace(200, 8, heats);
  race.RaceName = "Pack 7 Pinewood Derby";
  race.GroupNames = {"Tigers", "Wolves", "Bears", "Webelos"};
  for (int l = 0; l < 8; ++l)
    race.Lanes[static_cast<size_t>(l)] = {"Lane " + std::to_string(l + 1), 0x102030 * (l + 1)};
  for (int i = 0; i < 200; ++i) {
    // i % 4 spreads the 200 cars evenly over the four group names, 50 each.
    race.Cars.Items[static_cast<size_t>(i)].Group = i % 4;
    race.Cars.Items[static_cast<size_t>(i)].RacerName = "Racer Name " + std::to_string(i);
  }
  // Only the first 199 heats get times, from 3.000 to 3.299 s by (h * 13 + l * 7) % 300. Places
  // are assigned after each heat's times are set.
  for (int h = 0; h < 199; ++h) {
    THeat& heat = race.Rounds[0].Heats[static_cast<size_t>(h)];
    for (int l = 0; l < 8; ++l)
      heat.Times[static_cast<size_t>(l)] = Seconds(3.0 + 0.001 * ((h * 13 + l * 7) % 300));
    heat.Raced = true;
    AssignPlaces(race, h);
  }
  race.CurrentHeat = 150;
  // Standings are computed once, after every raced heat has its places.
  ComputeStandings(race);
  // The version is the only difference between the snapshots that BM_AudienceNewSnapshot4K
  // alternates.
  return std::make_shared<const RaceSnapshot>(MakeRaceSnapshot(race, {}, version));
}

void BM_AudienceRepaint4K(benchmark::State& state) {
  Audience_Form form;
  form.resize(3840, 2160);
  form.SetSnapshot(BenchRace(1));
  form.SetScene(static_cast<AudienceScene>(state.range(0)));
  QImage image(form.size(), QImage::Format_RGB32);
  form.render(&image);  // the layout, made once
  // With the snapshot and scene unchanged, the loop times only repainting.
  for (auto _ : state) {
    form.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
// DenseRange(0, 3) runs scenes 0 through 3 as AudienceScene values.
BENCHMARK(BM_AudienceRepaint4K)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_AudienceNewSnapshot4K(benchmark::State& state) {
  Audience_Form form;
  form.resize(3840, 2160);
  form.SetScene(static_cast<AudienceScene>(state.range(0)));
  const auto first = BenchRace(1);
  const auto second = BenchRace(2);
  QImage image(form.size(), QImage::Format_RGB32);
  int n = 0;
  for (auto _ : state) {
    // n = 1 picks first and n = 2 picks second, so every SetSnapshot hands the form a snapshot it
    // is not showing.
    form.SetSnapshot(++n % 2 ? first : second);
    form.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_AudienceNewSnapshot4K)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The standings and results turning their pages: new names on every page.
void BM_AudienceNextPage4K(benchmark::State& state) {
  Audience_Form form;
  form.resize(3840, 2160);
  form.SetSnapshot(BenchRace(1));
  form.SetScene(static_cast<AudienceScene>(state.range(0)));
  QImage image(form.size(), QImage::Format_RGB32);
  form.render(&image);
  for (auto _ : state) {
    // Each page turn puts new names on screen, so the glyphs drawn are not the ones of the last
    // paint.
    form.NextPage();
    form.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  // The page count shows how many pages the iterations cycled through.
  state.counters["pages"] = form.PageCount();
}
// Only scenes 1 and 2 are run here.
BENCHMARK(BM_AudienceNextPage4K)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The very first paint of a window: no glyph drawn yet.
void BM_AudienceFirstPaint4K(benchmark::State& state) {
  const auto snapshot = BenchRace(1);
  QImage image(QSize(3840, 2160), QImage::Format_RGB32);
  for (auto _ : state) {
    // The form is built inside the loop, so every render is its first paint. The snapshot is
    // shared and built only once.
    Audience_Form form;
    form.resize(3840, 2160);
    form.SetSnapshot(snapshot);
    form.SetScene(static_cast<AudienceScene>(state.range(0)));
    form.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_AudienceFirstPaint4K)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_AudienceLayout4K(benchmark::State& state) {
  const auto snapshot = BenchRace(1);
  const auto scene = static_cast<AudienceScene>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(audience::LayOutScene(snapshot.get(), scene, 0, QSize(3840, 2160)));
}
BENCHMARK(BM_AudienceLayout4K)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The scene painted into a 4K picture: every text drawn by Qt (large glyphs
// filled as paths each time), against the window's own painter with its
// glyph pictures made.
void PlainPaint(QPainter& painter, const audience::SceneLayout& layout, QSize size) {
  // The background goes first, then the fills, then the texts, so the text is drawn on top of the
  // boxes.
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
  for (const audience::FillBox& fill : layout.Fills)
    painter.fillRect(fill.Rect, fill.Color);
  for (const audience::TextBox& text : layout.Texts) {
    painter.setFont(audience::AudienceFont(text.PixelSize));
    painter.setPen(text.Color);
    painter.drawText(text.Rect, static_cast<int>(text.Align | Qt::TextSingleLine), text.Text);
  }
}

void BM_AudiencePaintDrawText4K(benchmark::State& state) {
  const auto snapshot = BenchRace(1);
  const QSize size(3840, 2160);
  const auto layout =
      audience::LayOutScene(snapshot.get(), static_cast<AudienceScene>(state.range(0)), 0, size);
  QImage image(size, QImage::Format_RGB32);
  for (auto _ : state) {
    // A painter per iteration: its destruction ends painting on the image, so each iteration is a
    // complete paint.
    QPainter painter(&image);
    PlainPaint(painter, layout, size);
  }
}
BENCHMARK(BM_AudiencePaintDrawText4K)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_AudiencePaintCached4K(benchmark::State& state) {
  const auto snapshot = BenchRace(1);
  const QSize size(3840, 2160);
  const auto layout =
      audience::LayOutScene(snapshot.get(), static_cast<AudienceScene>(state.range(0)), 0, size);
  QImage image(size, QImage::Format_RGB32);
  // The TextPainter is kept across iterations, so its state from earlier paints carries into later
  // ones.
  audience::TextPainter text;
  for (auto _ : state) {
    QPainter painter(&image);
    PaintScene(painter, layout, size, text);
  }
}
BENCHMARK(BM_AudiencePaintCached4K)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::testing
