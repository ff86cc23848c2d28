#pragma once

// The read-only pane that shows the statements a designer would run: it asks its data source for the
// text of the chosen save variant (save or save as) and shows it in a read-only SQL editor, with a
// bottom bar whose pop-up switches between the variants the designer offers.

#include <QWidget>

class KRVQueryEditor;
class KRVSQLPreviewView;
class QComboBox;

class KRVSQLPreviewViewDataSource
{
public:
    virtual ~KRVSQLPreviewViewDataSource() = default;
    // choice: 0 no choices offered, 1 save, 2 save as.
    virtual QString sqlForPreviewView(KRVSQLPreviewView *view, unsigned choice) = 0;
};

class KRVSQLPreviewView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int previewChoicesFlag READ previewChoicesFlag WRITE setPreviewChoicesFlag NOTIFY
                   previewChoicesFlagChanged)
public:
    // Bits of the choices flag.
    enum : int { kChoiceSave = 1, kChoiceSaveAs = 2 };

    explicit KRVSQLPreviewView(QWidget *parent = nullptr);

    void setDataSource(KRVSQLPreviewViewDataSource *source) { _datasource = source; }
    KRVSQLPreviewViewDataSource *dataSource() const { return _datasource; }
    void setPreviewChoicesFlag(int flag);
    int previewChoicesFlag() const { return _choicesFlag; }
    static QStringList titlesForPreviewChoicesFlag(int flag);
    void setSQLLanguageType(int32_t serverType, int64_t version);
    void reloadData();
    void action_changePreviewChoice();
    // The choice the data source is asked for (see the data source).
    unsigned currentChoice() const;

    KRVQueryEditor *textView() const { return _textView; }
    QWidget *bottomBar() const { return _bottomBar; }
    QComboBox *choicesPopUp() const { return _bottomBarSQLTypeOptions; }

signals:
    void previewChoicesFlagChanged();

private:
    KRVSQLPreviewViewDataSource *_datasource = nullptr;
    int _choicesFlag = -1;
    KRVQueryEditor *_textView = nullptr;
    QWidget *_bottomBar = nullptr;
    QComboBox *_bottomBarSQLTypeOptions = nullptr;
};
