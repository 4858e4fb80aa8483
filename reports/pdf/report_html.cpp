/*
 * Reads report HTML into blocks in one pass over the tokens, keeping a stack of open elements.
 * Inline tags push style changes and block tags push an alignment and a block kind. The page, each
 * table and each cell push frames, and the elements above a frame modify its style. Text collects
 * in line_, and a line break or block boundary moves it into the open cell or into a flow block.
 * Only one table is built at a time: tables inside a cell are counted in nested_, and their rows
 * and cells become lines and spaces of that cell.
 */
#include "report_html.h"

#include "html_tokens.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace velmora {
namespace {

// Larger spans than these are the browsers' limits too.
constexpr int kMaxColSpan = 1000;
constexpr int kMaxRowSpan = 65534;
constexpr int kMaxPadding = 100;
constexpr int kMaxBorder = 100;
// Elements open at once; deeper ones are skipped, so that no page makes the
// reader look through ever longer lists.
constexpr size_t kMaxOpen = 200;

std::optional<HtmlAlign> AlignOf(const HtmlTag& tag) {
  // The value is upper-cased as ASCII before it is compared, so any case matches; an unknown value
  // gives no alignment, and the caller's default then holds.
  std::optional<std::string> value = tag.Get("ALIGN");
  if (!value)
    return std::nullopt;
  for (char& c : *value)
    c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (*value == "CENTER" || *value == "MIDDLE")
    return HtmlAlign::Center;
  if (*value == "RIGHT")
    return HtmlAlign::Right;
  if (*value == "LEFT")
    return HtmlAlign::Left;
  return std::nullopt;
}

// <FONT SIZE=N>: 1 to 7, "+N" and "-N" from the body's 3.
std::optional<int> FontSizeOf(const HtmlTag& tag) {
  const std::optional<std::string> value = tag.Get("SIZE");
  if (!value || value->empty())
    return std::nullopt;
  const char sign = (*value)[0];
  if (sign == '+' || sign == '-') {
    // A fallback of -1, below the allowed 0, marks a value that was not taken, and the tag then
    // sets no size. "+2" gives 5, and "-4" gives 3 - 4 = -1, which is raised to 1.
    const int step = HtmlNumber(value->substr(1), -1, 0, 7);
    if (step < 0)
      return std::nullopt;
    return std::clamp(3 + (sign == '+' ? step : -step), 1, 7);
  }
  const int size = HtmlNumber(value, -1, 0, 7);
  if (size < 0)
    return std::nullopt;
  return std::max(size, 1);
}

int HeadingLevel(const std::string& name) {
  if (name.size() == 2 && name[0] == 'H' && name[1] >= '1' && name[1] <= '6')
    return name[1] - '0';
  return 0;
}

// A heading's text as a browser sizes it: H1 twice the body, H4 as the body.
int HeadingSize(int level) {
  // Level 1 gives 6, level 4 the body's 3, level 5 gives 2 and level 6 gives 1.
  return std::clamp(7 - level, 1, 6);
}

// What an open element does to the text inside it. A frame (the page, a
// table, a cell) starts from a style of its own: formatting opened between
// a table's rows does not reach its cells, and closing tags end only what
// was opened within the innermost frame.
struct OpenElement {
  std::string Name;
  bool Frame = false;
  HtmlStyle FrameStyle;  // a frame's whole style
  // Unset means the element leaves alone the value set by the elements below it.
  std::optional<bool> Bold;
  std::optional<bool> Italic;
  std::optional<int> Size;
  std::optional<HtmlAlign> Align;
  HtmlBlockKind Block = HtmlBlockKind::Text;
  bool IsBlock = false;
};

OpenElement Named(std::string name) {
  OpenElement element;
  element.Name = std::move(name);
  return element;
}

class Reader {
 public:
  std::vector<HtmlBlock> Read(std::string_view html);

 private:
  void OnTag(const HtmlTag& tag);
  void OnOpen(const HtmlTag& tag);
  void OnClose(const HtmlTag& tag);
  void AddText(std::string_view raw);

  HtmlStyle CurrentStyle() const;
  HtmlAlign CurrentAlign() const;
  size_t InnermostFrame() const;
  std::optional<HtmlBlockKind> CurrentBlockKind() const;
  bool InCell() const { return table_ && cellOpen_; }

  void LineBreak();
  void EndLine();
  void AddFlowLine();
  void OpenBlock(const HtmlTag& tag, HtmlBlockKind kind, std::optional<HtmlAlign> align);
  void CloseBlock(const std::string& name);
  void PushInline(OpenElement element);
  void PopInline(const std::string& name);

  void OpenTable(const HtmlTag& tag);
  void CloseTable();
  void OpenRow();
  void CloseRow();
  void OpenCell(const HtmlTag& tag);
  void CloseCell();
  HtmlCell& Cell() { return table_->Rows.back().Cells.back(); }

  std::vector<HtmlBlock> blocks_;
  // The stack of open elements. open_[0] is always the page frame pushed in Read, and it stops
  // every downward frame search.
  std::vector<OpenElement> open_;
  HtmlLine line_;
  // Set by white space that follows text, and turned into a single space before the next word on
  // the same line.
  bool pendingSpace_ = false;
  int blockSerial_ = 0;       // changes at every block's start and end
  int lastBlockSerial_ = -1;  // of the last paragraph or heading added
  std::optional<HtmlTable> table_;
  // Indexes into open_ of the table's frame and the open cell's frame, so closing either one drops
  // everything opened inside it.
  size_t tableFrame_ = 0;
  size_t cellFrame_ = 0;
  bool rowOpen_ = false;
  bool cellOpen_ = false;
  int nested_ = 0;  // tables inside a cell, read as its text
};

std::vector<HtmlBlock> Reader::Read(std::string_view html) {
  OpenElement page;
  page.Frame = true;
  open_.push_back(page);
  HtmlTokenizer tokens(html);
  HtmlToken token;
  while (tokens.Next(token)) {
    if (token.Type == HtmlToken::Kind::Text)
      AddText(token.Text);
    else
      OnTag(token.Tag);
  }
  // A table still open at the end is closed and kept, and then any text left in line_ becomes the
  // last flow line.
  if (table_)
    CloseTable();
  EndLine();
  return std::move(blocks_);
}

void Reader::OnTag(const HtmlTag& tag) {
  if (tag.Closing)
    OnClose(tag);
  else
    OnOpen(tag);
}

void Reader::OnOpen(const HtmlTag& tag) {
  const std::string& name = tag.Name;
  if (name == "BR") {
    LineBreak();
  } else if (name == "B" || name == "STRONG") {
    OpenElement e = Named(name);
    e.Bold = true;
    PushInline(e);
  } else if (name == "I" || name == "EM") {
    OpenElement e = Named(name);
    e.Italic = true;
    PushInline(e);
  } else if (name == "FONT") {
    OpenElement e = Named(name);
    e.Size = FontSizeOf(tag);
    PushInline(e);
  } else if (name == "CENTER") {
    OpenBlock(tag, HtmlBlockKind::Text, HtmlAlign::Center);
  } else if (name == "DIV") {
    OpenBlock(tag, HtmlBlockKind::Text, AlignOf(tag));
  } else if (name == "P") {
    CloseBlock("P");  // a paragraph ends where the next starts
    OpenBlock(tag, HtmlBlockKind::Paragraph, AlignOf(tag));
  } else if (HeadingLevel(name) > 0) {
    OpenBlock(tag, HtmlBlockKind::Heading, AlignOf(tag));
  } else if (name == "TABLE") {
    OpenTable(tag);
  } else if (name == "TR") {
    OpenRow();
  } else if (name == "TD" || name == "TH") {
    OpenCell(tag);
  }
}

void Reader::OnClose(const HtmlTag& tag) {
  const std::string& name = tag.Name;
  if (name == "B" || name == "STRONG" || name == "I" || name == "EM" || name == "FONT") {
    PopInline(name);
  } else if (name == "CENTER" || name == "DIV" || name == "P" || HeadingLevel(name) > 0) {
    CloseBlock(name);
  } else if (name == "TABLE") {
    // The end of a table inside a cell only ends a line of that cell; an end tag with no table
    // open is ignored.
    if (nested_ > 0) {
      --nested_;
      EndLine();
    } else if (table_) {
      CloseTable();
    }
  } else if (name == "TR") {
    if (nested_ > 0 && InCell())
      EndLine();
    else
      CloseRow();
  } else if (name == "TD" || name == "TH") {
    if (!(nested_ > 0 && InCell()))
      CloseCell();
  }
}

void Reader::AddText(std::string_view raw) {
  if (raw.empty())
    return;
  if (table_ && !cellOpen_) {
    // Text between a table's cells: a browser shows it too, so it gets a
    // cell rather than being lost; white space there is nothing.
    if (std::all_of(raw.begin(), raw.end(), IsHtmlSpace))
      return;
    OpenCell(HtmlTag{"TD", false, {}});
  }
  const std::string text = DecodeHtmlText(raw);
  const HtmlStyle style = CurrentStyle();
  std::string piece;
  // Runs of white space become one space, placed only before a following word and never at the
  // start of a line. For example, "  a  b " adds "a b" and leaves pendingSpace_ set for the next
  // text.
  for (char c : text) {
    if (IsHtmlSpace(c)) {
      pendingSpace_ = pendingSpace_ || !line_.Runs.empty() || !piece.empty();
      continue;
    }
    if (pendingSpace_ && (!line_.Runs.empty() || !piece.empty()))
      piece += ' ';
    pendingSpace_ = false;
    piece += c;
  }
  if (piece.empty())
    return;
  // Neighbouring text of equal style joins one run, so tags that change nothing, such as <B></B>
  // between words, do not split it.
  if (!line_.Runs.empty() && line_.Runs.back().Style == style)
    line_.Runs.back().Text += piece;
  else
    line_.Runs.push_back(HtmlRun{std::move(piece), style});
}

HtmlStyle Reader::CurrentStyle() const {
  const size_t frame = InnermostFrame();
  // Elements above the frame apply in stack order, so the innermost element that sets a value
  // wins.
  HtmlStyle style = open_[frame].FrameStyle;
  for (size_t k = frame + 1; k < open_.size(); ++k) {
    const OpenElement& e = open_[k];
    style.Bold = e.Bold.value_or(style.Bold);
    style.Italic = e.Italic.value_or(style.Italic);
    style.Size = e.Size.value_or(style.Size);
  }
  return style;
}

HtmlAlign Reader::CurrentAlign() const {
  // Takes the nearest alignment, searched only above the innermost frame; a cell's own alignment
  // is kept in HtmlCell instead.
  for (size_t k = open_.size(), frame = InnermostFrame(); k-- > frame + 1;) {
    if (open_[k].Align)
      return *open_[k].Align;
  }
  return HtmlAlign::Left;
}

size_t Reader::InnermostFrame() const {
  size_t k = open_.size() - 1;
  while (!open_[k].Frame)
    --k;
  return k;
}

std::optional<HtmlBlockKind> Reader::CurrentBlockKind() const {
  for (size_t k = open_.size(), frame = InnermostFrame(); k-- > frame + 1;) {
    if (open_[k].IsBlock && open_[k].Block != HtmlBlockKind::Text)
      return open_[k].Block;
  }
  return std::nullopt;
}

void Reader::LineBreak() {
  // Inside a table but outside a cell the line is dropped, and a <BR> on an empty line keeps a
  // blank line.
  if (InCell()) {
    Cell().Lines.push_back(std::move(line_));
  } else if (!table_) {
    AddFlowLine();
  }
  line_ = HtmlLine();
  pendingSpace_ = false;
}

// Ends the line being read unless it is empty.
void Reader::EndLine() {
  if (!line_.Runs.empty())
    LineBreak();
  pendingSpace_ = false;
}

void Reader::AddFlowLine() {
  line_.Align = CurrentAlign();
  const HtmlBlockKind kind = CurrentBlockKind().value_or(HtmlBlockKind::Text);
  // Text lines join the previous text block. Paragraph and heading lines join only when no block
  // has started or ended since, so two lines split by <BR> in one <P> share a block, while
  // <P>a<P>b gives two blocks.
  const bool joins = !blocks_.empty() && blocks_.back().Kind == kind &&
                     (kind == HtmlBlockKind::Text || lastBlockSerial_ == blockSerial_);
  if (!joins) {
    blocks_.push_back(HtmlBlock{kind, {}, {}});
    lastBlockSerial_ = blockSerial_;
  }
  blocks_.back().Lines.push_back(std::move(line_));
}

void Reader::OpenBlock(const HtmlTag& tag, HtmlBlockKind kind, std::optional<HtmlAlign> align) {
  EndLine();
  OpenElement e = Named(tag.Name);
  e.IsBlock = true;
  e.Block = kind;
  e.Align = align;
  if (kind == HtmlBlockKind::Heading) {
    e.Bold = true;
    e.Size = HeadingSize(HeadingLevel(tag.Name));
  }
  if (open_.size() < kMaxOpen)
    open_.push_back(e);
  ++blockSerial_;
}

void Reader::CloseBlock(const std::string& name) {
  // Closes the nearest open block of that name within the frame; an end tag with no match changes
  // nothing, not even the line.
  for (size_t k = open_.size(), frame = InnermostFrame(); k-- > frame + 1;) {
    if (open_[k].IsBlock && open_[k].Name == name) {
      EndLine();
      open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(k));
      ++blockSerial_;
      return;
    }
  }
}

void Reader::PushInline(OpenElement element) {
  if (open_.size() < kMaxOpen)
    open_.push_back(std::move(element));
}

void Reader::PopInline(const std::string& name) {
  // Removes the nearest inline element of that name, so in <B><I>x</B>y the y is still italic.
  for (size_t k = open_.size(), frame = InnermostFrame(); k-- > frame + 1;) {
    if (!open_[k].IsBlock && open_[k].Name == name) {
      open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(k));
      return;
    }
  }
}

void Reader::OpenTable(const HtmlTag& tag) {
  // A table inside the open table only counts as nesting, and its content is read as text of the
  // cells.
  if (table_) {
    ++nested_;
    EndLine();
    return;
  }
  EndLine();
  HtmlTable table;
  table.Align = AlignOf(tag).value_or(CurrentAlign());
  table.Border = HtmlNumber(tag.Get("BORDER"), 0, 0, kMaxBorder);
  table.Padding = HtmlNumber(tag.Get("CELLPADDING"), 1, 0, kMaxPadding);
  const std::optional<std::string> width = tag.Get("WIDTH");
  // Only a percentage width is kept; a width in pixels leaves the table as wide as its text needs.
  if (width && !width->empty() && width->back() == '%')
    table.WidthPercent = HtmlNumber(width, 0, 0, 100);
  OpenElement frame = Named("TABLE");
  frame.Frame = true;
  // The table frame starts from the style in force at <TABLE>, so <B><TABLE> makes every cell
  // bold.
  frame.FrameStyle = CurrentStyle();
  tableFrame_ = open_.size();
  open_.push_back(frame);
  table_ = std::move(table);
  ++blockSerial_;
}

void Reader::CloseTable() {
  CloseRow();
  // Drops the table frame along with every element opened inside the table, including inline tags
  // that were never closed.
  open_.resize(tableFrame_);
  if (!table_->Rows.empty())
    blocks_.push_back(HtmlBlock{HtmlBlockKind::Table, {}, std::move(*table_)});
  table_.reset();
  nested_ = 0;
  ++blockSerial_;
}

void Reader::OpenRow() {
  if (!table_)
    return;
  if (nested_ > 0 && InCell()) {
    EndLine();
    return;
  }
  CloseRow();
  table_->Rows.emplace_back();
  rowOpen_ = true;
}

void Reader::CloseRow() {
  CloseCell();
  if (!rowOpen_)
    return;
  rowOpen_ = false;
  // Drops a row that got no cells, as after two <TR> tags in a row, which keeps HtmlTable's rule
  // that no row is empty.
  if (table_->Rows.back().Cells.empty())
    table_->Rows.pop_back();
}

void Reader::OpenCell(const HtmlTag& tag) {
  if (!table_)
    return;
  if (nested_ > 0 && InCell()) {
    // The start of an inner cell becomes a space between its neighbours' texts, unless the line is
    // still empty.
    pendingSpace_ = !line_.Runs.empty();
    return;
  }
  CloseCell();
  // A cell after "</TR>" without a "<TR>" of its own starts a row.
  if (!rowOpen_)
    OpenRow();
  const bool header = tag.Name == "TH";
  HtmlCell cell;
  cell.Header = header;
  cell.ColSpan = HtmlNumber(tag.Get("COLSPAN"), 1, 1, kMaxColSpan);
  cell.RowSpan = HtmlNumber(tag.Get("ROWSPAN"), 1, 1, kMaxRowSpan);
  if (const std::optional<std::string> color = tag.Get("BGCOLOR"))
    cell.Background = HtmlColor(*color);
  cell.Align = AlignOf(tag).value_or(header ? HtmlAlign::Center : HtmlAlign::Left);
  table_->Rows.back().Cells.push_back(std::move(cell));
  OpenElement frame = Named(tag.Name);
  frame.Frame = true;
  // The cell starts from the table's style rather than the current one, and a header cell adds
  // bold.
  frame.FrameStyle = open_[tableFrame_].FrameStyle;
  frame.FrameStyle.Bold = frame.FrameStyle.Bold || header;
  cellFrame_ = open_.size();
  open_.push_back(frame);
  cellOpen_ = true;
  line_ = HtmlLine();
  pendingSpace_ = false;
}

void Reader::CloseCell() {
  if (!cellOpen_)
    return;
  EndLine();
  open_.resize(cellFrame_);
  cellOpen_ = false;
  nested_ = 0;
}

}  // namespace

std::vector<HtmlBlock> ReadReportHtml(std::string_view html) {
  return Reader().Read(html);
}

}  // namespace velmora
