#pragma once

// Driving the source designers: acting on a modal window once it shows, a double click in a list.

#include "DesignersOnDemo.h"
#include "designers/source/SourceDesigners.h"
#include "designers/source/StoredProcedureView_oracle.h"
#include "query/editor/KRVQueryEditor.h"
#include "support/DemoUnits.h"
#include "support/WhenModal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <Qsci/qsciscintillabase.h>
#include <functional>

// A click of the mouse in the designer's breakpoint margin beside the line, as a user sets one.
inline void ClickBreakPointMargin(KRVQueryEditor *editor, long line)
{
    using SB = QsciScintillaBase;
    QsciScintillaBase *view = editor->scintillaView();
    const long width = view->SendScintilla(SB::SCI_GETMARGINWIDTHN, 1UL);
    EXPECT_GT(width, 0) << "the margin shows";
    const long x = view->SendScintilla(SB::SCI_GETMARGINWIDTHN, 0UL) + width / 2;
    const long at = view->SendScintilla(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long y = view->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0UL, at) +
                   view->SendScintilla(SB::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)) / 2;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(int(x), int(y)));
}

inline void ClickBreakPointMargin(OracleSourceDesign *designer, long line)
{
    ClickBreakPointMargin(designer->editorView(), line);
}

// The main window on the demo schema with its units and the source designers installed as the
// program installs them, shown at a size that fits the designers' pages.
class SourceDesignersOnDemo : public DesignersOnDemo
{
protected:
    QStringList beforeStart() const override { return DemoUnitStatements(); }
    void SetUp() override
    {
        DesignersOnDemo::SetUp();
        InstallSourceDesigners();
        main->window()->resize(1100, 700);
        main->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main->window()));
    }
};
