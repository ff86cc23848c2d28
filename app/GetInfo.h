#pragma once

#include "app/ProgressShower.h"

class QLineEdit;

// The input and password box of the "Commontools" windows, plus the progress window it inherits.
class GetInfo : public ProgressShower
{
    Q_OBJECT
public:
    explicit GetInfo(bool showOpenFilePanelButton = false);
    ~GetInfo() override;

    QLineEdit *getinfofield = nullptr;
    QLabel *getinfolabel = nullptr;
    QLabel *getinforemark = nullptr;
    QLineEdit *getpasswordfield = nullptr;
    QDialog *window = nullptr;
    QPushButton *openFilePanel = nullptr;
    bool shouldShowOpenFileButton = false;
    bool okclicked = false;

    void close() override;

public slots:
    void GetInfoOKButton();
    void GetInfoCancelButton();
    void OpenFilePanel();
};
