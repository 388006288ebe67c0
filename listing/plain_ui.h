// In-memory implementations of the window ports (ports/),
// for the command-line companion and for tests.
#pragma once

#include <vector>

#include "listing/listing_fetch.h"
#include "listing/listing_ui.h"

namespace jixia {

class PlainReportList : public ReportList {
 public:
  void Clear() override;
  int RowCount() const override;
  int AppendRow() override;
  // Cells beyond a row's current width widen the row; a negative row or
  // column, or a row that does not exist, is ignored.
  void SetCell(int row, int column, const Text& text) override;
  Text Cell(int row, int column) const override;
  int SelectedRow() const override { return selected_; }
  void SetRowAddress(int row, const Text& address) override;
  Text RowAddress(int row) const override;

  // Selects `row` (-1 for none).
  void Select(int row) { selected_ = row; }

  // Every row, cell by cell (GBK), as set.
  const std::vector<std::vector<Text>>& Rows() const { return rows_; }
  // Moves the cells and the address of `row` out: the row stays, empty.
  // Nothing for a row that does not exist.
  std::vector<Text> TakeCells(int row);
  Text TakeAddress(int row);

 private:
  std::vector<std::vector<Text>> rows_;
  std::vector<Text> addresses_;  // one a row
  int selected_ = -1;
};

// Clamps every position to 0..100, as the window's bars do.
class PlainProgressBar : public ProgressBar {
 public:
  void SetPosition(int position) override;
  int Position() const override { return position_; }

 private:
  int position_ = 0;
};

class PlainCaption : public Caption {
 public:
  void SetCaption(const Text& text) override { caption_ = text; }
  Text GetCaption() const override { return caption_; }

 private:
  Text caption_;
};

// One board in memory: list, bar and caption, and the text of its page-count
// box, bound to the listing engine.
struct PlainBoard {
  PlainReportList list;
  PlainProgressBar bar;
  PlainCaption caption;
  Text pageCount = "1";  // the page-count box's text (GBK)

  // Bindings over these members (no message sink, no opener); an empty
  // `fetch` takes the real WebRequest. The bindings point into this board:
  // it must outlive them and stay where it is.
  ListingBindings Bind(PageFetcher fetch = {});
};

}  // namespace jixia
