#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "EntryWindow.h"

// The editor on one array of the data set. Traits names the array and what
// differs between people and events:
//   Record, Records(db), Current(db), SelectedCount(db), ArrayChanged(db),
//   Categories (member pointers of Record, in the order of the form's boxes),
//   Form(), Delete(db, index, ui), NewRecordTitle(), DeleteQuestion(),
//   Date2Rule(date2, date1).
template <typename Traits>
class RecordEntryWindow : public EntryWindow {
protected:
    using Record = typename Traits::Record;

    RecordEntryWindow(TimelineDatabase& db, UserInterface& ui, QWidget* parent)
        : EntryWindow(db, ui, parent, Traits::Form()) {
        Open();
    }

    int Count() const override { return static_cast<int>(Records().size()); }
    bool IsSelected(int index) const override { return Records()[index].Selected; }
    QString NameAt(int index) const override { return Records()[index].Name; }
    int Year1At(int index) const override { return Records()[index].Year1; }

    EntryFields FieldsAt(int index) const override {
        const Record& r = Records()[index];
        EntryFields f{r.Name,
                      r.Year1,
                      r.Year2,
                      r.Qualifier1,
                      r.Qualifier2,
                      r.DescriptionFirst,
                      r.DescriptionRest,
                      {}};
        for (auto field : Traits::Categories) {
            f.Categories.push_back(r.*field);
        }
        return f;
    }

    void WriteFields(int index, const EntryFields& f) override {
        Record& r = Records()[index];
        r.Name = f.Name;
        r.Year1 = f.Year1;
        r.Year2 = f.Year2;
        r.Qualifier1 = f.Qualifier1;
        r.Qualifier2 = f.Qualifier2;
        r.DescriptionFirst = f.DescriptionFirst;
        r.DescriptionRest = f.DescriptionRest;
        for (size_t k = 0; k < Traits::Categories.size(); ++k) {
            r.*Traits::Categories[k] = f.Categories[k];
        }
    }

    int Append() override {
        Record r;
        r.Selected = true;
        Records().push_back(std::move(r));
        ++Traits::SelectedCount(Db());
        return Count() - 1;
    }

    void MoveIntoDate1Order(int index) override {
        std::vector<Record>& records = Records();
        // Out to the end, the later records moving down one place each...
        std::rotate(records.begin() + index, records.begin() + index + 1, records.end());
        // ...then one backward pass, which is enough while the others are in
        // order. Swapping only on greater puts it after records of the same year.
        for (int k = Count() - 2; k >= 0; --k) {
            if (records[k].Year1 > records[k + 1].Year1) {
                std::swap(records[k], records[k + 1]);
            }
        }
    }

    int& Current() override { return Traits::Current(Db()); }
    void MarkArrayChanged() override { Traits::ArrayChanged(Db()) = true; }
    void DeleteAt(int index) override { Traits::Delete(Db(), index, Ui()); }
    QString NewRecordTitle() const override { return Traits::NewRecordTitle(); }
    QString DeleteQuestion() const override { return Traits::DeleteQuestion(); }
    QString Date1Rule(const QString& date1) const override { return Traits::Date1Rule(date1); }
    QString Date2Rule(const QString& date2, const QString& date1) const override {
        return Traits::Date2Rule(date2, date1);
    }

private:
    std::vector<Record>& Records() { return Traits::Records(Db()); }
    const std::vector<Record>& Records() const { return Traits::Records(Db()); }
};
