#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>
#include <variant>
#include <vector>

#include "core/DataSetChange.h"
#include "core/TimelineDatabase.h"

class DataSetChange;
class DataSetEvents;
class DataSetHistory;
class QAction;
class QButtonGroup;
class QComboBox;
class QKeyEvent;
class QPlainTextEdit;
class QLineEdit;
class QRadioButton;
class UserInterface;

// One category box of an editor: its control name, initial text, the list it
// offers, the record field it edits and where it stands (twips).
struct CategoryBoxForm {
    const char* Name;
    const char* Caption;
    const char* Label;  // shown above the box, with its Alt letter
    CategoryList TimelineDatabase::*List;
    std::variant<int PersonRecord::*, int EventRecord::*> Field;
    QRect Twips;
    // The box whose entry a record made here takes in this box when it has
    // none (-1: the list's default entry).
    int SameAs = -1;
};

// Everything that tells the People Entry and Events Entry windows apart: the
// array edited, the texts shown and the layout. Positions and sizes in twips.
struct EntryForm {
    const char* WindowName;
    const char* Caption;
    std::variant<std::vector<PersonRecord> TimelineDatabase::*,
                 std::vector<EventRecord> TimelineDatabase::*>
        Records;
    int TimelineDatabase::*Current;
    bool TimelineDatabase::*ArrayChanged;
    std::unique_ptr<DataSetChange> (*Delete)(TimelineDatabase&, int index, UserInterface&);
    const char* NewRecordTitle;
    const char* DeleteQuestion;
    // The rule applied when Date 2 is left.
    QString (*Date2Rule)(QStringView date2, QStringView date1);

    QSize Size;
    std::vector<CategoryBoxForm> Categories;
    QRect Label1, Date1, Frame1, Label2, Date2, Frame2, Desc;
    std::array<int, 5> ButtonTops;  // Next, Prev, New, Delete, OK
};

const EntryForm& PeopleEntryForm();
const EntryForm& EventsEntryForm();

// The record editor: browses, shows, stores, adds and deletes the records of
// one array of the data set directly in memory, keeping the array in Date 1
// order. The form says which array and how the window looks. Every store and
// deletion goes on the history; Ctrl+Z first gives up the edits on screen,
// then takes back the last change of the data set, and the window follows
// what an Undo or Redo did to its records. Without a history of the program's
// the window keeps one of its own.
class EntryWindow : public QDialog {
    Q_OBJECT
public:
    EntryWindow(TimelineDatabase& db, UserInterface& ui, const EntryForm& form,
                QWidget* parent = nullptr, DataSetHistory* history = nullptr);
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
    // Offers to store a new or changed record. False when the user cancelled the
    // question: the edits stay on screen and the caller must not go on.
    bool StoreIfChanged();

public Q_SLOTS:
    void NextClicked();
    void PrevClicked();
    void NewClicked();
    void DeleteClicked();
    void OKClicked();
    // Shows who lived at the same time as the record on screen, after
    // offering to store it; the window then shows that record again.
    void ContemporariesClicked();
    // Entry k (from 0) of the name list: shows the (k + 1)-th selected record,
    // after offering to store the one on screen.
    void NamePicked(int k);
    // Entry p (from 0) of a category box's list: category index p + 1.
    void CategoryPicked(int box, int p);
    // Ctrl+Z: gives up the edits on screen when there are any, otherwise takes
    // back the last change of the data set. Ctrl+Shift+Z and Ctrl+Y make it
    // again, unless there are edits on screen.
    void UndoPressed();
    void RedoPressed();
    QAction* UndoAction() const { return m_undo; }
    QAction* RedoAction() const { return m_redo; }
    DataSetHistory& History() const { return *m_history; }
    // The focus left a date box.
    void LeaveDate1();
    void LeaveDate2();
    // Esc and the close button: offers to store first, like OK; Cancel keeps
    // the window open.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct CategoryBox {
        QComboBox* Box = nullptr;
        const CategoryList* List = nullptr;
        int Index = 0;
    };

    // Calls f with the array this window edits.
    template <typename F>
    decltype(auto) OnRecords(F&& f) const;
    int Count() const;
    const TimelineRecord* RecordAt(int index) const;
    int& Current();
    // Array index of the (k + 1)-th selected record; -1 when there is none.
    int SelectedIndex(int k) const;

    enum class Asked { Nothing, Answered, Cancelled };
    // Asks to store a new or changed record. Cancelled leaves the fields, the
    // flags and the data set as they were. follow is an array index that is
    // kept on the same record when storing moves records; storedAt is set to
    // where the record stored stands, when one was.
    Asked AskToStore(int* follow = nullptr, int* storedAt = nullptr);
    // Stores and returns where the record stands afterwards.
    int Store(int index);
    // Puts the name up, the list on the entry of the record at index (none
    // when it is not listed).
    void SetNameText(const QString& name, int index);
    void FitDescriptionScrollBar();
    void ShowCategory(CategoryBox& category);
    // A record made in this window never goes without a category, which no
    // selection would include: each box at entry 0 takes its default entry.
    void GiveMissingCategories();
    void ShowQualifier(QButtonGroup* group, int qualifier);
    static int CheckedQualifier(const QButtonGroup* group, int otherwise);
    // Puts a change this window made on the history, which then does not make
    // the window follow it.
    void RecordChange(std::unique_ptr<DataSetChange> change);
    // An Undo or Redo changed the data set.
    void FollowChange(DataSetParts parts);
    void UpdateUndoActions();
    // Whether the focused box keeps Ctrl+Z for its own text.
    static bool BoxTakesKey(QObject* box, const QKeyEvent& key);

    TimelineDatabase& m_db;
    UserInterface& m_ui;
    const EntryForm& m_form;
    std::unique_ptr<DataSetEvents> m_ownEvents;
    DataSetHistory* m_history = nullptr;
    bool m_recording = false;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;

    bool m_recordChanged = false;
    bool m_recordIsNew = false;
    int m_loadedDate1 = 0;
    // The fields are those New put up and no record has been shown since.
    bool m_newOnScreen = false;
    // The name as shown or typed: the name box puts up the picked entry's name
    // before it reports a pick.
    QString m_nameText;

    QComboBox* m_name = nullptr;
    std::vector<CategoryBox> m_categories;
    QLineEdit* m_date1 = nullptr;
    QLineEdit* m_date2 = nullptr;
    QButtonGroup* m_qualifier1 = nullptr;
    QButtonGroup* m_qualifier2 = nullptr;
    std::array<QRadioButton*, 6> m_options{};
    QPlainTextEdit* m_desc = nullptr;
};
