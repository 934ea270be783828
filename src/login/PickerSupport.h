#pragma once

#include "BankInformationForm.h"

#include <QString>
#include <optional>

class TableView;
class TableViewCell;
class ViewController;

// What the bank, region and question pickers share: the page background, the white
// translucent bar with the back image and a black title, and a plain white table pinned
// to the four edges of the screen's view with 45-point rows and no lines below the last.
namespace PickerSupport {

inline constexpr int kRowHeight = 45;

void setUpPicker(ViewController *controller, const QString &title);
TableView *addPickerTable(ViewController *controller);
// A reused default cell of the identifier "cell", or a new one.
TableViewCell *defaultCell(TableView *tableView);

// Finishes an address choice: when the first activation step is on the picker's stack,
// posts the address notification with a new form holding only the three levels (it
// reaches that step at once) and pops back to it, animated. Otherwise nothing happens.
void finishBankAddress(ViewController *picker, const std::optional<ProvinceList> &province,
                       const std::optional<CityList> &city, const std::optional<AreaList> &area);

} // namespace PickerSupport
