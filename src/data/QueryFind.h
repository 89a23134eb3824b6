#pragma once
// Query Find: the cell pointer visits the matching records one by one in FIND mode, the record
// under it highlighted across the input range. The pointer keys move it, and it goes on to the
// next matching record in the direction it moved; F2 and typed characters edit the cell under it.
#include "data/DataScreen.h"
#include "data/QueryRecords.h"
#include "screen/KeyInputCodes.h"

namespace sheetrun::data {

class FindScreen {
 public:
  virtual ~FindScreen() = default;
  virtual screen::KeyCode GetKey() = 0;
  virtual int ModeNo() const = 0;
  virtual void SetMode(int mode_no) = 0;
  // The record row highlighted, or none.
  virtual void Highlight(const cells::CellRange* rect) = 0;
  // The pointer layer's move for one pointer key.
  virtual void MovePointer(screen::KeyCode key) = 0;
  // F2 or a character: cell entry at the cell pointer, begun with the key.
  virtual void EditCell(screen::KeyCode key) = 0;
};

class QueryFind {
 public:
  static constexpr int kFindMode = 8;
  enum class Ended { kNoMatch, kBackToMenu, kLeave };

  QueryFind(QueryRecords& records, DataScreen& screen, FindScreen& find)
      : records_(records), screen_(screen), find_(find) {}

  // The records must have been prepared.
  Ended Run();

 private:
  // The next matching record from `row` on in the direction (1 down, -1 up); 0 when none.
  int NextMatch(int row, int direction);
  void Show(int row);

  QueryRecords& records_;
  DataScreen& screen_;
  FindScreen& find_;
};

}  // namespace sheetrun::data
