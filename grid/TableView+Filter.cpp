#include "grid/DatasetFilterManager.h"
#include "grid/Editor.h"
#include "grid/ForeignKeyPicker.h"
#include "grid/SQLDatasetView.h"
#include "grid/TableView.h"

#include "model/TAdmTable.h"

void TableView::ToggleFilter()
{
    if (!m_editor || !m_datasetView || !m_datasetView->filterManager())
        return;
    m_editor->swapViewerWithViewer(m_datasetView->filterManager()->filterView());
}

void TableView::installForeignKeyPickers(const QVariantList &stored)
{
    m_storedForeignKeys = stored;
    if (!m_datasetView)
        return;
    QVariantList settings;
    if (const auto table = std::dynamic_pointer_cast<TAdmTable>(m_table))
        for (const TAdmForeignKeyDefPtr &key : table->GetForeignKeyDefs())
            if (key)
                settings.append(GetKeySettingsFromKeyDef(*key));
    settings.append(stored);
    m_datasetView->setForeignKeySettings(settings);
}
