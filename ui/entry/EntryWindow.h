#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <vector>

#include "core/TimelineDatabase.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class UserInterface;

// One category box of an editor: its control name, initial text, the list it
// offers and where it stands (twips).
struct CategoryBoxForm {
    const char* Name;
    const char* Caption;
    CategoryList TimelineDatabase::*List;
    QRect Twips;
};

// What differs in the layout of the two editors. Positions and sizes in twips.
struct EntryForm {
    const char* WindowName;
    const char* Caption;
    QSize Size;
    std::vector<CategoryBoxForm> Categories;
    QRect Label1, Date1, Frame1, Label2, Date2, Frame2, Desc;
    std::array<int, 5> ButtonTops;  // Next, Prev, New, Delete, OK
};

// The fields of a record the editors show and store, with its category indexes
// in the order of the form's category boxes.
struct EntryFields {
    QString Name;
    int Year1 = 0;
    int Year2 = 0;
    int Qualifier1 = Known;
    int Qualifier2 = Known;
    QString DescriptionFirst;
    QString DescriptionRest;
    std::vector<int> Categories;
};

// The record editor shared by the People Entry and Events Entry windows: it
// browses, shows, stores, adds and deletes records of one array of the data set
// directly in memory, keeping the array in Date 1 order. RecordEntryWindow
// connects it to one array; PEntry and eEntry name its operations.
class EntryWindow : public QDialog {
    Q_OBJECT
public:
    ~EntryWindow() override;

    // The fields on screen differ from the stored record.
    bool RecordChanged() const { return m_recordChanged; }
    // The fields on screen are a new record not yet stored.
    bool RecordIsNew() const { return m_recordIsNew; }
    // Date 1 as it stood when a record was last shown.
    int LoadedDate1() const { return m_loadedDate1; }
    // The category index storing writes, by box (in the form's order).
    int CategoryIndex(int box) const;

    // Refills the name box with the names of the selected records, in array
    // order, and empties its text.
    void FillNameList();
    // Copies the record at index into the controls (a blank record when there
    // is none there).
    void ShowRecord(int index);
    // Copies the controls into the record at index, appending one when index is
    // past the end, and moves it into Date 1 order when its Date 1 changed.
    void StoreRecord(int index);
    // Offers to store a new or changed record; the caller goes on either way.
    void StoreIfChanged();

public Q_SLOTS:
    void NextClicked();
    void PrevClicked();
    void NewClicked();
    void DeleteClicked();
    void OKClicked();
    // Entry k (from 0) of the name list: shows the (k + 1)-th selected record.
    void NamePicked(int k);
    // Entry p (from 0) of a category box's list: category index p + 1.
    void CategoryPicked(int box, int p);
    // The focus left a date box.
    void LeaveDate1();
    void LeaveDate2();

protected:
    EntryWindow(TimelineDatabase& db, UserInterface& ui, QWidget* parent, const EntryForm& form);

    // Fills the lists and shows the current record; called once the record
    // access below is in place.
    void Open();

    TimelineDatabase& Db() { return m_db; }
    const TimelineDatabase& Db() const { return m_db; }
    UserInterface& Ui() { return m_ui; }

    // Access to the one array this window edits.
    virtual int Count() const = 0;
    virtual bool IsSelected(int index) const = 0;
    virtual QString NameAt(int index) const = 0;
    virtual int Year1At(int index) const = 0;
    virtual EntryFields FieldsAt(int index) const = 0;
    virtual void WriteFields(int index, const EntryFields& fields) = 0;
    // Appends a blank selected record, raising the selected count; its index.
    virtual int Append() = 0;
    // Moves the record at index to the end, then one backward pass of swaps.
    virtual void MoveIntoDate1Order(int index) = 0;
    virtual int& Current() = 0;
    // PeopleChanged or EventsChanged.
    virtual void MarkArrayChanged() = 0;
    // DeletePerson or DeleteEvent.
    virtual void DeleteAt(int index) = 0;
    virtual QString NewRecordTitle() const = 0;
    virtual QString DeleteQuestion() const = 0;
    // The date rules of the window, applied when a date box is left.
    virtual QString Date1Rule(const QString& date1) const = 0;
    virtual QString Date2Rule(const QString& date2, const QString& date1) const = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CategoryBox {
        QComboBox* Box = nullptr;
        const CategoryList* List = nullptr;
        int Index = 0;
    };

    // True when a question was asked.
    bool AskToStore();
    EntryFields FieldsOnScreen() const;
    void ShowCategory(CategoryBox& category);
    void ShowQualifier(QButtonGroup* group, int qualifier);
    static int CheckedQualifier(const QButtonGroup* group, int otherwise);

    TimelineDatabase& m_db;
    UserInterface& m_ui;

    bool m_recordChanged = false;
    bool m_recordIsNew = false;
    int m_loadedDate1 = 0;
    // The fields are those New put up and no record has been shown since.
    bool m_newOnScreen = false;

    QComboBox* m_name = nullptr;
    std::vector<CategoryBox> m_categories;
    QLineEdit* m_date1 = nullptr;
    QLineEdit* m_date2 = nullptr;
    QButtonGroup* m_qualifier1 = nullptr;
    QButtonGroup* m_qualifier2 = nullptr;
    std::array<QRadioButton*, 6> m_options{};
    QPlainTextEdit* m_desc = nullptr;
};
