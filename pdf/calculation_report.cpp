// `morv report`: the calculation report set on A4, its text, tables and drawings drawn straight
// onto the PDF as vectors, so that every number stays text that can be searched and copied.
// The pages are set twice: once to count them, then for good with "pag. N di M" on each.

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "drawing/canvas.h"
#include "drawing/k_map.h"
#include "drawing/pictures.h"
#include "pdf/pdf_output.h"
#include "pdf/project_cover.h"
#include "pdf/report_html.h"
#include "system/failure.h"
#include "system/output_file.h"

namespace morv {

namespace {

using namespace draw;

// A band for the header above the text, room for two lines of it, and one for the page
// number below it.
constexpr double kHeaderSize = 8, kHeaderLeading = 10;
constexpr double kTextTop = kMargin + 2 * kHeaderLeading + 14,
                 kTextBottom = kSheetHeight - kMargin - 14;
constexpr double kBodySize = 10, kBodyLeading = 13.5, kHeadingLeading = 14;
// A reviewer reads no table set smaller than 7 points: below that a table wraps its heads and
// its texts instead.
constexpr double kTableSize = 8.5, kSmallTableSize = 7, kSmallestTableSize = 7;
constexpr double kCellPadding = 6;
constexpr double kGap = 10;

cairo_status_t DiscardBytes(void*, const unsigned char*, unsigned int) {
  return CAIRO_STATUS_SUCCESS;
}

// The plot of a map within its picture of kMapWidth; no height when it cannot be drawn.
constexpr double kMapWidth = 1000, kMapLeft = 70, kMapTop = 40, kMapRight = 130, kMapBottom = 60;
struct MapLayout {
  double plotWidth = 0, plotHeight = 0, height = 0;
};
MapLayout MapLayoutOf(const CentreMapDrawing& map) {
  if (map.columns < 2 || map.rows < 2) return {};
  const double spanX = map.xLast - map.xFirst, spanZ = map.zLast - map.zFirst;
  if (!(spanX > 0) || !(spanZ > 0)) return {};
  MapLayout layout;
  layout.plotWidth = kMapWidth - kMapLeft - kMapRight;
  layout.plotHeight = std::clamp(layout.plotWidth * spanZ / spanX, 250.0, 700.0);
  layout.height = layout.plotHeight + kMapTop + kMapBottom;
  return layout;
}

class ReportSetter {
 public:
  ReportSetter(cairo_surface_t* surface, const CalculationReport& report, int pageCount)
      : cr_(cairo_create(surface)), report_(report), pageCount_(pageCount) {}

  // Sets the whole report; returns the number of its pages.
  int Set() {
    Cover();
    const std::vector<ReportBlock>& blocks = report_.blocks;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      // A heading or a lead-in never ends a page alone: it goes over with the start of what
      // it introduces.
      if (KeptWithNext(blocks[i])) Need(KeptHeight(i));
      // The verification, from its heading to its verdict, stands on one page where one
      // holds it: its tables, read together, must not be parted from what they conclude.
      if (const double height = VerdictGroupHeight(i); height <= kTextBottom - kTextTop)
        Need(height);
      // The verdict closes the verification: it stands on the page of the table's last rows,
      // never alone at the head of the next.
      const bool verdictFollows =
          i + 1 < blocks.size() && blocks[i + 1].kind == ReportBlock::Kind::Verdict;
      Block(blocks[i], verdictFollows ? OpeningHeight(blocks[i + 1]) : 0);
    }
    EndPage();
    return pageNumber_;
  }

 private:
  cairo_t* cr() { return cr_.get(); }

  void StartPage() {
    ++pageNumber_;
    y_ = kTextTop;
    pageOpen_ = true;
    PaintHeader();
  }

  void EndPage() {
    if (!pageOpen_) return;
    cairo_show_page(cr());
    pageOpen_ = false;
  }

  // Room for `height` more points on this page, or a new page.
  void Need(double height) {
    if (pageOpen_ && y_ + height <= kTextBottom) return;
    EndPage();
    StartPage();
  }

  // The project's title on the left and the case's description on the right where both
  // fit on one line; otherwise the title on a line and the description on the next, each
  // whole unless it is wider than the page itself, which alone cuts it at a word.
  void PaintHeader() {
    SetColour(cr(), colours::kInk);
    UseFont(cr(), kHeaderSize);
    const std::string title =
        report_.project.title.empty() ? "Verifica di stabilità del pendio" : report_.project.title;
    const std::string& description = report_.description;
    double rule = kMargin + kHeaderSize + 5;
    if (description.empty() ||
        TextWidth(cr(), title) + TextWidth(cr(), description) + 18 <= kTextWidth) {
      TextAt(cr(), kMargin, kMargin + kHeaderSize, title);
      TextAt(cr(), kSheetWidth - kMargin, kMargin + kHeaderSize, description, Horizontal::Right);
    } else {
      TextAt(cr(), kMargin, kMargin + kHeaderSize, CutAtWord(cr(), title, kTextWidth));
      TextAt(cr(), kMargin, kMargin + kHeaderSize + kHeaderLeading,
             CutAtWord(cr(), description, kTextWidth));
      rule += kHeaderLeading;
    }
    cairo_set_line_width(cr(), 0.5);
    Line(cr(), kMargin, rule, kSheetWidth - kMargin, rule);
    cairo_stroke(cr());
    const std::string page = "pag. " + std::to_string(pageNumber_) + " di " +
                             std::to_string(std::max(pageCount_, pageNumber_));
    TextAt(cr(), kSheetWidth - kMargin, kSheetHeight - kMargin, page, Horizontal::Right);
    TextAt(cr(), kMargin, kSheetHeight - kMargin, "MORV " + report_.project.version);
  }

  void Cover() {
    StartPage();
    const ProjectCover& project = report_.project;
    SetColour(cr(), colours::kInk);
    UseFont(cr(), 13);
    TextAt(cr(), kSheetWidth / 2, 230, "RELAZIONE DI CALCOLO", Horizontal::Centre);
    UseFont(cr(), 11);
    TextAt(cr(), kSheetWidth / 2, 252, "Verifica di stabilità del pendio", Horizontal::Centre);
    UseFont(cr(), 18, FontWeight::Bold);
    double y = 300;
    const std::string title = project.title.empty() ? report_.description : project.title;
    for (const std::string& line : WrappedText(cr(), title, kTextWidth)) {
      TextAt(cr(), kSheetWidth / 2, y, line, Horizontal::Centre);
      y += 24;
    }
    if (!project.title.empty() && !report_.description.empty()) {
      UseFont(cr(), 11);
      for (const std::string& line : WrappedText(cr(), report_.description, kTextWidth)) {
        TextAt(cr(), kSheetWidth / 2, y, line, Horizontal::Centre);
        y += 15;
      }
    }
    y = DrawProjectFields(cr(), project, std::max(y + 40, 420.0), kTextWidth / 2 - 10);
    UseFont(cr(), 9);
    TextAt(cr(), kSheetWidth / 2, kTextBottom - 20, "Calcolo eseguito con MORV " + project.version,
           Horizontal::Centre);
    EndPage();
  }

  // A heading wider than the text goes on over more lines.
  double HeadingHeight(const std::string& text) {
    UseFont(cr(), 11, FontWeight::Bold);
    const double lines =
        static_cast<double>(std::max<std::size_t>(1, WrappedText(cr(), text, kTextWidth).size()));
    return 4 + 11 + 6 + (lines - 1) * kHeadingLeading;
  }

  // A heading, or a paragraph that leads into what follows it with a colon.
  static bool KeptWithNext(const ReportBlock& block) {
    return block.kind == ReportBlock::Kind::Heading ||
           (block.kind == ReportBlock::Kind::Paragraph && !block.text.empty() &&
            block.text.back() == ':');
  }

  // The room the blocks from `i` take down to the first that may start a page's foot: every
  // heading and lead-in whole, then the first lines of the block they introduce.
  double KeptHeight(std::size_t i) {
    const std::vector<ReportBlock>& blocks = report_.blocks;
    double height = 0;
    for (; i < blocks.size(); ++i) {
      const ReportBlock& block = blocks[i];
      height += OpeningHeight(block);
      if (!KeptWithNext(block)) break;
    }
    return height;
  }

  // From a heading to the verdict that closes what it heads, the height of the blocks whole;
  // more than a page where it heads no verdict.
  double VerdictGroupHeight(std::size_t i) {
    const std::vector<ReportBlock>& blocks = report_.blocks;
    constexpr double kNone = 1e9;
    if (blocks[i].kind != ReportBlock::Kind::Heading) return kNone;
    double height = 0;
    for (std::size_t j = i; j < blocks.size(); ++j) {
      const ReportBlock& block = blocks[j];
      if (j > i &&
          (block.kind == ReportBlock::Kind::Heading || block.kind == ReportBlock::Kind::Chapter))
        return kNone;
      height += WholeHeight(block);
      if (block.kind == ReportBlock::Kind::Verdict) return height;
    }
    return kNone;
  }

  // The height a block takes whole, its gap below it included.
  double WholeHeight(const ReportBlock& block) {
    switch (block.kind) {
      case ReportBlock::Kind::Paragraph: {
        UseFont(cr(), kBodySize);
        return kBodyLeading *
                   static_cast<double>(WrappedText(cr(), block.text, kTextWidth).size()) +
               4;
      }
      case ReportBlock::Kind::Table: {
        const TableLayout layout = LayOut(block.table);
        double height = HeadHeight(block.table, layout) + kGap;
        for (const double row : RowHeights(block.table, layout)) height += row;
        return height;
      }
      case ReportBlock::Kind::Section:
      case ReportBlock::Kind::Map:
        return OpeningHeight(block) + kGap;
      default:
        return OpeningHeight(block);
    }
  }

  // The height of a block, or of the part of it that must stand on one page with its heading:
  // a table's heads and two rows, a paragraph's first two lines (all three of one of three,
  // which the paragraph setter never parts), a figure whole.
  double OpeningHeight(const ReportBlock& block) {
    switch (block.kind) {
      case ReportBlock::Kind::Chapter:
        return 0;
      case ReportBlock::Kind::Heading:
        return HeadingHeight(block.text);
      case ReportBlock::Kind::Paragraph: {
        UseFont(cr(), kBodySize);
        const std::size_t lines = WrappedText(cr(), block.text, kTextWidth).size();
        const std::size_t opening = KeptWithNext(block) || lines <= 3 ? lines : 2;
        return kBodyLeading * static_cast<double>(opening) + (KeptWithNext(block) ? 4 : 0);
      }
      case ReportBlock::Kind::Table:
        return TableOpeningHeight(block.table);
      case ReportBlock::Kind::Section: {
        const PictureSize size = CrossSectionSize(block.section);
        return size.width <= 0 ? kBodyLeading : FigureHeight(size.width, size.height, block.text);
      }
      case ReportBlock::Kind::Map: {
        const MapLayout layout = MapLayoutOf(block.map);
        return layout.height <= 0 ? 0 : FigureHeight(kMapWidth, layout.height, block.text);
      }
      case ReportBlock::Kind::Verdict:
        return 30;
    }
    return 0;
  }

  // `after` is the room that what must follow the block on its page takes.
  void Block(const ReportBlock& block, double after) {
    switch (block.kind) {
      case ReportBlock::Kind::Chapter:
        EndPage();
        StartPage();
        SetColour(cr(), colours::kInk);
        UseFont(cr(), 14, FontWeight::Bold);
        TextAt(cr(), kMargin, y_ + 14, block.text);
        y_ += 14 + kGap + 4;
        return;
      case ReportBlock::Kind::Heading: {
        Need(HeadingHeight(block.text));
        y_ += 4;
        SetColour(cr(), colours::kInk);
        UseFont(cr(), 11, FontWeight::Bold);
        for (const std::string& line : WrappedText(cr(), block.text, kTextWidth)) {
          TextAt(cr(), kMargin, y_ + 11, line);
          y_ += kHeadingLeading;
        }
        y_ += 11 + 6 - kHeadingLeading;
        return;
      }
      case ReportBlock::Kind::Paragraph:
        Paragraph(block.text, kBodySize, kBodyLeading, FontWeight::Normal);
        y_ += 4;
        return;
      case ReportBlock::Kind::Table:
        Table(block.table, after);
        return;
      case ReportBlock::Kind::Section:
        Section(block);
        return;
      case ReportBlock::Kind::Map:
        Map(block);
        return;
      case ReportBlock::Kind::Verdict:
        Need(30);
        SetColour(cr(), block.favourable ? colours::kStable : colours::kUnstable);
        UseFont(cr(), 16, FontWeight::Bold);
        TextAt(cr(), kSheetWidth / 2, y_ + 18, block.text, Horizontal::Centre);
        y_ += 30;
        return;
    }
  }

  // A paragraph that runs over a page's end leaves at least two of its lines at the foot and
  // takes at least two over: one of two or three lines goes over whole.
  void Paragraph(const std::string& text, double size, double leading, FontWeight weight) {
    UseFont(cr(), size, weight);
    const std::vector<std::string> lines = WrappedText(cr(), text, kTextWidth);
    std::size_t next = 0;
    while (next < lines.size()) {
      const std::size_t rest = lines.size() - next;
      std::size_t take = std::min(rest, LinesThatFit(leading));
      if (take < rest) {
        if (rest - take < 2) take = rest >= 2 ? rest - 2 : 0;
        if (take < 2) take = 0;
      }
      if (take == 0) {
        EndPage();
        StartPage();
        // A fresh page takes at least one line, so that the paragraph always moves on.
        take = std::max<std::size_t>(1, std::min(rest, LinesThatFit(leading)));
      }
      UseFont(cr(), size, weight);
      SetColour(cr(), colours::kInk);
      for (std::size_t line = next; line < next + take; ++line) {
        TextAt(cr(), kMargin, y_ + size, lines[line]);
        y_ += leading;
      }
      next += take;
    }
  }

  // How many lines of `leading` still fit on this page: none when no page is open.
  std::size_t LinesThatFit(double leading) const {
    if (!pageOpen_ || y_ + leading > kTextBottom) return 0;
    return static_cast<std::size_t>(std::floor((kTextBottom - y_) / leading + 1e-9));
  }

  // A table set at its size. Where its columns would not fit the width, its heads are
  // wrapped at their words first, then its widest column of text is wrapped onto more lines,
  // down to a quarter of the width, and only then is the type made smaller, never below 7
  // points; its heads are repeated at the top of every page it runs onto.
  //
  // A table of up to three rows stands on one page; a longer one starts a page's foot with at
  // least two rows under its heads and carries its last two rows over together, with the
  // `after` of what must follow it on their page.
  void Table(const ReportTable& table, double after) {
    const TableLayout layout = LayOut(table);
    const double size = layout.size, leading = size * 1.45;
    const std::vector<double> heights = RowHeights(table, layout);
    const std::size_t tail = TailStart(table);
    const auto heads = [&] {
      SetColour(cr(), colours::kInk);
      UseFont(cr(), size, FontWeight::Bold);
      Row(table, HeadCells(table, layout), layout);
      y_ += HeadHeight(table, layout);
      cairo_set_line_width(cr(), 0.6);
      Line(cr(), kMargin, y_ - leading * 0.2, kMargin + Sum(layout.widths), y_ - leading * 0.2);
      cairo_stroke(cr());
    };
    Need(OpeningHeight(table, layout, heights) + (tail == 0 ? after : 0));
    heads();
    // Under heads just set, a row goes on whatever its height: a new page would only repeat
    // them.
    std::size_t rowsOnPage = 0;
    for (std::size_t r = 0; r < table.rows.size(); ++r, ++rowsOnPage) {
      double height = heights[r];
      if (r == tail && r > 0) {
        for (std::size_t later = r + 1; later < heights.size(); ++later) height += heights[later];
        height += after;
      }
      if (rowsOnPage > 0 && y_ + height > kTextBottom) {
        Need(kTextBottom);
        heads();
        rowsOnPage = 0;
      }
      UseFont(cr(), size);
      const std::vector<std::vector<std::string>> lines = CellLines(table.rows[r], layout);
      SetColour(cr(), colours::kInk);
      Row(table, lines, layout);
      y_ += heights[r];
    }
    cairo_set_line_width(cr(), 0.6);
    Line(cr(), kMargin, y_ - leading * 0.2, kMargin + Sum(layout.widths), y_ - leading * 0.2);
    cairo_stroke(cr());
    y_ += kGap;
  }

  struct TableLayout {
    double size = kTableSize;
    std::vector<double> widths;
    std::optional<std::size_t> wrapped;       // the column whose cells are wrapped to its width
    std::vector<std::size_t> wrappedColumns;  // more of them, in the smallest type
    bool Wraps(std::size_t c) const {
      return wrapped == c ||
             std::find(wrappedColumns.begin(), wrappedColumns.end(), c) != wrappedColumns.end();
    }
  };

  // The widest of a text's words in the font set before.
  double LongestWord(const std::string& text) {
    double widest = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find(' ', start), text.size());
      widest = std::max(widest, TextWidth(cr(), text.substr(start, end - start)));
      start = end + 1;
    }
    return widest;
  }

  TableLayout LayOut(const ReportTable& table) {
    const std::size_t columns = table.heads.size();
    TableLayout layout;
    layout.size = table.small ? kSmallTableSize : kTableSize;
    while (true) {
      layout.widths.assign(columns, 0);
      layout.wrapped.reset();
      layout.wrappedColumns.clear();
      std::vector<double> values(columns, 0), heads(columns, 0), headWords(columns, 0),
          words(columns, 0);
      UseFont(cr(), layout.size, FontWeight::Bold);
      for (std::size_t c = 0; c < columns; ++c) {
        heads[c] = TextWidth(cr(), table.heads[c]) + kCellPadding;
        headWords[c] = LongestWord(table.heads[c]) + kCellPadding;
      }
      UseFont(cr(), layout.size);
      for (const auto& row : table.rows)
        for (std::size_t c = 0; c < columns && c < row.size(); ++c) {
          values[c] = std::max(values[c], TextWidth(cr(), row[c]) + kCellPadding);
          words[c] = std::max(words[c], LongestWord(row[c]) + kCellPadding);
        }
      double total = 0;
      for (std::size_t c = 0; c < columns; ++c)
        total += layout.widths[c] = std::max(values[c], heads[c]);
      if (total <= kTextWidth) return layout;
      // The heads wrapped at their words, then given back what room is left: whole again,
      // those that need least first, so that as few as may be stand on more lines.
      total = 0;
      for (std::size_t c = 0; c < columns; ++c)
        total += layout.widths[c] = std::max(values[c], headWords[c]);
      if (total <= kTextWidth) {
        std::vector<std::size_t> order(columns);
        for (std::size_t c = 0; c < columns; ++c) order[c] = c;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
          return heads[a] - layout.widths[a] < heads[b] - layout.widths[b];
        });
        for (const std::size_t c : order) {
          const double need = heads[c] - layout.widths[c];
          if (need > 0 && total + need <= kTextWidth) layout.widths[c] += need, total += need;
        }
        return layout;
      }
      const auto text = [&](std::size_t c) {
        return c < table.leftAligned.size() && table.leftAligned[c];
      };
      std::optional<std::size_t> widest;
      for (std::size_t c = 0; c < columns; ++c)
        if (text(c) && (!widest || layout.widths[c] > layout.widths[*widest])) widest = c;
      if (widest) {
        const double others = total - layout.widths[*widest];
        const double room = kTextWidth - others;
        if (room >= kTextWidth / 4) {
          layout.widths[*widest] = room;
          layout.wrapped = widest;
          return layout;
        }
      }
      if (layout.size <= kSmallestTableSize) {
        // At the smallest type every column of text may be wrapped, the widest first, each
        // down to its longest word.
        std::vector<double> least(columns);
        for (std::size_t c = 0; c < columns; ++c) least[c] = std::max(words[c], headWords[c]);
        while (total > kTextWidth) {
          std::optional<std::size_t> wide;
          for (std::size_t c = 0; c < columns; ++c)
            if (text(c) && layout.widths[c] > least[c] + 0.01 &&
                (!wide || layout.widths[c] > layout.widths[*wide]))
              wide = c;
          if (!wide) break;
          const double narrower =
              std::max(least[*wide], layout.widths[*wide] - (total - kTextWidth));
          total -= layout.widths[*wide] - narrower;
          layout.widths[*wide] = narrower;
          layout.wrappedColumns.push_back(*wide);
        }
        return layout;
      }
      layout.size = std::max(kSmallestTableSize, layout.size * kTextWidth / total - 0.05);
    }
  }

  // The row from which the table's rows stay together to its end: the first of a short
  // table, the last two of a longer one.
  static std::size_t TailStart(const ReportTable& table) {
    return table.rows.size() <= 3 ? 0 : table.rows.size() - 2;
  }

  // The height of each row: its wrapped column's lines, or one.
  std::vector<double> RowHeights(const ReportTable& table, const TableLayout& layout) {
    const double leading = layout.size * 1.45;
    UseFont(cr(), layout.size);
    std::vector<double> heights;
    for (const auto& row : table.rows) {
      std::size_t lines = 1;
      for (const auto& cell : CellLines(row, layout)) lines = std::max(lines, cell.size());
      heights.push_back(leading * static_cast<double>(lines));
    }
    return heights;
  }

  // The heads with the rows that must stand under them at a page's foot: the whole of a
  // short table, the first two rows of a longer one.
  double OpeningHeight(const ReportTable& table, const TableLayout& layout,
                       const std::vector<double>& heights) {
    double height = HeadHeight(table, layout);
    const std::size_t rows = TailStart(table) == 0 ? heights.size() : 2;
    for (std::size_t r = 0; r < rows && r < heights.size(); ++r) height += heights[r];
    return height;
  }

  double TableOpeningHeight(const ReportTable& table) {
    const TableLayout layout = LayOut(table);
    return OpeningHeight(table, layout, RowHeights(table, layout));
  }

  // Each head's lines at its column's width, in the heads' bold type.
  std::vector<std::vector<std::string>> HeadCells(const ReportTable& table,
                                                  const TableLayout& layout) {
    UseFont(cr(), layout.size, FontWeight::Bold);
    std::vector<std::vector<std::string>> cells;
    for (std::size_t c = 0; c < table.heads.size(); ++c)
      cells.push_back(WrappedText(cr(), table.heads[c], layout.widths[c] - kCellPadding + 0.01));
    return cells;
  }

  double HeadHeight(const ReportTable& table, const TableLayout& layout) {
    std::size_t lines = 1;
    for (const auto& cell : HeadCells(table, layout)) lines = std::max(lines, cell.size());
    return layout.size * 1.45 * static_cast<double>(lines);
  }

  // Each cell's lines, in the font set before: one, or the wrapped column's as they fit.
  std::vector<std::vector<std::string>> CellLines(const std::vector<std::string>& row,
                                                  const TableLayout& layout) {
    std::vector<std::vector<std::string>> lines;
    for (std::size_t c = 0; c < layout.widths.size(); ++c) {
      const std::string text = c < row.size() ? row[c] : std::string();
      if (layout.Wraps(c))
        lines.push_back(WrappedText(cr(), text, layout.widths[c] - kCellPadding + 0.01));
      else
        lines.push_back({text});
    }
    return lines;
  }

  static double Sum(const std::vector<double>& widths) {
    double total = 0;
    for (const double width : widths) total += width;
    return total;
  }

  void Row(const ReportTable& table, const std::vector<std::vector<std::string>>& cells,
           const TableLayout& layout) {
    const double size = layout.size, leading = size * 1.45;
    double x = kMargin;
    for (std::size_t c = 0; c < layout.widths.size(); ++c) {
      const bool left = c < table.leftAligned.size() && table.leftAligned[c];
      double baseline = y_ + size;
      for (const std::string& text : c < cells.size() ? cells[c] : std::vector<std::string>{}) {
        if (left)
          TextAt(cr(), x + kCellPadding / 2, baseline, text);
        else
          TextAt(cr(), x + layout.widths[c] - kCellPadding / 2, baseline, text, Horizontal::Right);
        baseline += leading;
      }
      x += layout.widths[c];
    }
  }

  // A picture of `width` x `height` in its own units, set across the text's width (or smaller,
  // to fit a page), with its caption under it.
  double FigureScale(double width, double height, double captionHeight) const {
    double scale = kTextWidth / width;
    const double tallest = kTextBottom - kTextTop - captionHeight;
    if (height * scale > tallest) scale = tallest / height;
    return scale;
  }

  double CaptionHeight(const std::string& caption) {
    UseFont(cr(), 9);
    return 11.5 * static_cast<double>(WrappedText(cr(), caption, kTextWidth).size()) + 4;
  }

  double FigureHeight(double width, double height, const std::string& caption) {
    const double captionHeight = CaptionHeight(caption);
    return height * FigureScale(width, height, captionHeight) + captionHeight;
  }

  void Figure(double width, double height, const std::string& caption,
              const std::function<void(cairo_t*)>& paint) {
    UseFont(cr(), 9);
    const std::vector<std::string> lines = WrappedText(cr(), caption, kTextWidth);
    const double captionHeight = CaptionHeight(caption);
    const double scale = FigureScale(width, height, captionHeight);
    Need(height * scale + captionHeight);
    const double left = kMargin + (kTextWidth - width * scale) / 2;
    cairo_save(cr());
    cairo_translate(cr(), left, y_);
    cairo_scale(cr(), scale, scale);
    cairo_rectangle(cr(), 0, 0, width, height);
    cairo_clip(cr());
    paint(cr());
    cairo_restore(cr());
    y_ += height * scale + 4;
    SetColour(cr(), colours::kInk);
    UseFont(cr(), 9);
    for (const std::string& line : lines) {
      TextAt(cr(), kSheetWidth / 2, y_ + 9, line, Horizontal::Centre);
      y_ += 11.5;
    }
    y_ += kGap;
  }

  void Section(const ReportBlock& block) {
    const PictureSize size = CrossSectionSize(block.section);
    if (size.width <= 0) {
      Paragraph("(sezione non disegnabile)", kBodySize, kBodyLeading, FontWeight::Normal);
      return;
    }
    Figure(size.width, size.height, block.text,
           [&](cairo_t* cr) { PaintCrossSection(cr, block.section, Titled::No); });
  }

  // The map in the colours, the labelled lines of equal k and the scale of every other map
  // of k, on axes of its own numbered in metres.
  void Map(const ReportBlock& block) {
    const MapLayout layout = MapLayoutOf(block.map);
    if (layout.height <= 0) return;
    Figure(kMapWidth, layout.height, block.text, [&](cairo_t* cr) { PaintMap(cr, block.map); });
  }

 public:
  // The map in its own pixels, kMapWidth wide and as high as its layout.
  static void PaintMap(cairo_t* cr, const CentreMapDrawing& map) {
    const MapLayout layout = MapLayoutOf(map);
    if (layout.height <= 0) return;
    constexpr double kLeft = kMapLeft, kTop = kMapTop;
    const double spanX = map.xLast - map.xFirst, spanZ = map.zLast - map.zFirst;
    const double plotWidth = layout.plotWidth, plotHeight = layout.plotHeight;
    const KRange range = KRangeOf(map.leastK);
    const double cellWidth = plotWidth / map.columns, cellHeight = plotHeight / map.rows;
    // Cell (row, column) is centred on its grid point; row 0 is the lowest.
    const auto pixelX = [&](double column) { return kLeft + (column + 0.5) * cellWidth; };
    const auto pixelY = [&](double row) { return kTop + plotHeight - (row + 0.5) * cellHeight; };
    for (int row = 0; row < map.rows; ++row)
      for (int column = 0; column < map.columns; ++column) {
        const float k = map.leastK[static_cast<std::size_t>(row) * map.columns + column];
        SetColour(cr, std::isnan(k) ? colours::kNoValue : KColour(std::min<double>(k, range.high)));
        cairo_rectangle(cr, kLeft + column * cellWidth, kTop + plotHeight - (row + 1) * cellHeight,
                        cellWidth + 0.3, cellHeight + 0.3);
        cairo_fill(cr);
      }
    // The critical centre first, so that the isolines' labels keep clear of it.
    const double cx =
        kLeft + (map.critical.x - map.xFirst) / spanX * (plotWidth - cellWidth) + cellWidth / 2;
    const double cz = kTop + plotHeight - cellHeight / 2 -
                      (map.critical.z - map.zFirst) / spanZ * (plotHeight - cellHeight);
    SetColour(cr, colours::kInk);
    cairo_set_line_width(cr, 2);
    Line(cr, cx - 9, cz - 9, cx + 9, cz + 9);
    Line(cr, cx - 9, cz + 9, cx + 9, cz - 9);
    cairo_stroke(cr);
    std::vector<PixelRect> placed{{cx - 11, cz - 11, cx + 11, cz + 11}};
    const PixelBox plot{kLeft, kTop, plotWidth, plotHeight};
    UseFont(cr, 15);
    DrawLabelledIsolines(
        cr, map.leastK, map.columns, map.rows,
        [&](double column, double row, double& x, double& y) {
          x = pixelX(column);
          y = pixelY(row);
        },
        plot, placed);
    // The frame and its axes, numbered at their ends and middle.
    SetColour(cr, colours::kInk);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, kLeft, kTop, plotWidth, plotHeight);
    cairo_stroke(cr);
    UseFont(cr, 15);
    char text[32];
    for (int step = 0; step <= 4; ++step) {
      std::snprintf(text, sizeof text, "%.1f", map.xFirst + spanX * step / 4);
      TextAt(cr, pixelX((map.columns - 1) * step / 4.0), kTop + plotHeight + 20, text,
             Horizontal::Centre);
      std::snprintf(text, sizeof text, "%.1f", map.zFirst + spanZ * step / 4);
      TextAt(cr, kLeft - 8, pixelY((map.rows - 1) * step / 4.0), text, Horizontal::Right,
             Vertical::Middle);
    }
    TextAt(cr, kLeft + plotWidth / 2, kTop + plotHeight + 45, map.xName, Horizontal::Centre);
    // The z axis's name stands above the line of its highest number, clear of it.
    const PixelRect highest =
        LineBox(cr, kLeft - 8, pixelY(map.rows - 1), "0", Horizontal::Right, Vertical::Middle);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    TextAt(cr, kLeft - 8, std::min(kTop - 4, highest.top - 2 - 0.5 * font.descent), map.zName,
           Horizontal::Right, Vertical::Bottom);
    DrawKScale(cr, range, {kLeft + plotWidth + 30, kTop, 20, plotHeight});
  }

 private:
  Context cr_;
  const CalculationReport& report_;
  int pageCount_;
  int pageNumber_ = 0;
  double y_ = kTextTop;
  bool pageOpen_ = false;
};

// The same case reported twice gives the same bytes: the dates are the case's.
void SetMetadata(cairo_surface_t* surface, const CalculationReport& report) {
  const std::string title =
      report.project.title.empty() ? report.description : report.project.title;
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "MORV");
  if (!report.project.designer.empty())
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR,
                                   report.project.designer.c_str());
  SetPdfDates(surface, report.sourceDate);
}

}  // namespace

bool ReportFigurePainting(const ReportBlock& block, FigurePainting& painting) {
  if (block.kind == ReportBlock::Kind::Section) {
    const PictureSize size = CrossSectionSize(block.section);
    if (size.width <= 0) return false;
    painting = {size.width, size.height,
                [&block](cairo_t* cr) { PaintCrossSection(cr, block.section, Titled::No); }};
    return true;
  }
  if (block.kind != ReportBlock::Kind::Map) return false;
  const double height = MapLayoutOf(block.map).height;
  if (height <= 0) return false;
  painting = {static_cast<int>(kMapWidth), static_cast<int>(std::ceil(height)),
              [&block](cairo_t* cr) { ReportSetter::PaintMap(cr, block.map); }};
  return true;
}

PictureTexts ReportFigureTexts(const ReportBlock& block) {
  if (block.kind == ReportBlock::Kind::Section) {
    const PictureSize size = CrossSectionSize(block.section);
    return TextsOf(size.width, size.height,
                   [&](cairo_t* cr) { PaintCrossSection(cr, block.section, Titled::No); });
  }
  if (block.kind != ReportBlock::Kind::Map) return {};
  const double height = MapLayoutOf(block.map).height;
  if (height <= 0) return {};
  return TextsOf(static_cast<int>(kMapWidth), static_cast<int>(std::ceil(height)),
                 [&](cairo_t* cr) { ReportSetter::PaintMap(cr, block.map); });
}

int WriteCalculationReport(const CalculationReport& report, std::ostream& err) {
  int pages = 0;
  {
    const Surface counting(
        cairo_pdf_surface_create_for_stream(DiscardBytes, nullptr, kSheetWidth, kSheetHeight));
    pages = ReportSetter(counting.get(), report, 0).Set();
    cairo_surface_finish(counting.get());
  }
  OutputFile output;
  if (!OpenPdfOutput(output, report.outputPath, err)) return kCannotCreate;
  // The editable copy beside it is prepared first, and put in place only once the PDF is: the
  // two are the same run's, or the copy is absent.
  const std::string htmlPath = EditableCopyPath(report.outputPath);
  OutputFile html;
  if (!htmlPath.empty()) {
    std::string why;
    if (!html.Open(htmlPath, ExistingOutput::Replace, why, NamedBy::User, "<!DOCTYPE html>")) {
      err << "morv: " << why << "\n";
      return kCannotCreate;
    }
    html.Write(ReportHtml(report));
  }
  const Surface surface(
      cairo_pdf_surface_create_for_stream(WriteToOutputFile, &output, kSheetWidth, kSheetHeight));
  SetMetadata(surface.get(), report);
  ReportSetter(surface.get(), report, pages).Set();
  cairo_surface_finish(surface.get());
  const int code = CommitPdf(cairo_surface_status(surface.get()), output, report.outputPath, err);
  if (code != 0 || htmlPath.empty()) return code;
  std::string why;
  if (!html.Commit(why)) {
    err << "morv: " << why << " (la copia modificabile; il PDF è scritto)\n";
    return kCannotCreate;
  }
  return 0;
}

}  // namespace morv
