#pragma once
// Data Query: the query menu and its operations on a data base range (first row field names,
// every further row a record), whose records a criteria range selects by the data-base
// functions' rules. Find visits the matches; Extract copies chosen fields of every match into an
// output range, Unique without repeated rows; Delete removes the matches. F7 repeats the last.
#include "data/DataCells.h"
#include "data/DataScreen.h"
#include "data/DataSettings.h"
#include "data/QueryFind.h"
#include "data/QueryRecords.h"
#include "formula/Evaluator.h"

namespace sheetrun::data {

class DataQuery {
 public:
  static constexpr int kMenu = 40;
  static constexpr int kDeleteMenu = 41;
  static constexpr int kMsgInput = 230;     // "Enter Input Range"
  static constexpr int kMsgCriteria = 231;  // "Enter Criterion Range"
  static constexpr int kMsgOutput = 232;    // "Enter Output Range"
  static constexpr int kMsgInvalidOutput = 234;
  static constexpr int kMsgNotImplemented = 109;

  DataQuery(DataCells& cells, DataScreen& screen, FindScreen& find, QuerySettings& settings,
            formula::Evaluator& evaluator)
      : cells_(cells),
        screen_(screen),
        find_(find),
        settings_(settings),
        records_(cells, evaluator) {}

  // The menu until Quit (true) or Esc (false).
  bool Run();
  // F7: the last operation again; a beep when there was none.
  void Repeat();

  enum class Result { kDone, kBeeped, kStopped, kLeave };
  Result Operate(QueryOperation operation);
  Result Extract(bool unique);
  Result Delete();

 private:
  bool Prepare();
  void ShowOutcome(entry::StoreOutcome out);

  DataCells& cells_;
  DataScreen& screen_;
  FindScreen& find_;
  QuerySettings& settings_;
  QueryRecords records_;
};

}  // namespace sheetrun::data
