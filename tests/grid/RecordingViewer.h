#pragma once

// A value pane viewer for grid tests: it records what the pane gives it; its view is a plain widget.

#include "grid/Editor.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

class RecordingViewer : public EditorControllerProtocol
{
public:
    RecordingViewer() : view(new QWidget) { view->resize(100, 80); }
    ~RecordingViewer() override { delete view.data(); }
    QWidget *getMainView() override { return view; }
    void setResource(const QVariant &value) override { shown = value; }
    void setResource(const QVariant &value, const DatasetFieldRef &, const CellRange &r) override
    {
        shown = value;
        range = r;
    }
    void displayMessageForInvalidInput() override { ++messages; }
    void setEditable(bool e) override { editable = e; }
    QPointer<QWidget> view;
    QVariant shown;
    CellRange range;
    int messages = 0;
    bool editable = false;
};

// Makes the pane's viewers recording ones (the one of a kind made last is viewers[kind]); the
// factories go again with the returned guard.
struct RecordingViewers
{
    RecordingViewers()
    {
        for (int kind = kEditorImage; kind <= kEditorHex; ++kind)
            SetEditorViewerFactory(kind, [this, kind](Editor *, uint64_t, bool) {
                auto viewer = std::make_unique<RecordingViewer>();
                viewers[kind] = viewer.get();
                return viewer;
            });
    }
    ~RecordingViewers()
    {
        for (int kind = kEditorImage; kind <= kEditorHex; ++kind)
            SetEditorViewerFactory(kind, nullptr);
    }
    RecordingViewer *viewers[3] = {};
};

// The value pane beside a grid with recording viewers, the one of a kind shown.
struct RecordedValuePane
{
    template <class Grid> RecordedValuePane(Grid *grid, int kind) : editor(grid->splitview(), grid)
    {
        grid->setEditor(&editor);
        grid->editorPane().ToggleEditor(kind);
    }
    RecordingViewer *viewer(int kind) const { return recording.viewers[kind]; }

    RecordingViewers recording; // before the editor: its viewers are made by the recording factories
    Editor editor;
};
