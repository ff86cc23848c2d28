// Builds the ALTER list of a tablespace of 1,000 data files of which 500 are changed (every other
// file resized, every tenth also renamed, ten removed and ten added), as the designer's Save and
// preview do. Prints the time of one build and of the mean of 20.

#include "Common/ServerType.h"
#include "ModelFixtures.h"
#include "designers/objects/TablespaceRules.h"
#include "model/oracle/TAdmTablespace.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

// Keeps two lists of data files: the loaded one stays in the tablespace as the state to compare
// with, and the edited one is made of copies that are changed, removed and added to.
// TablespaceAlterSQL then derives the statements from the difference. Nothing is run on a server,
// so only the building is timed, and the exit code tells only whether any statement came out.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kFiles = 1000;
    const auto connection = korvane::test::PlainConnection(kServerTypeOracle, 112040);
    auto tablespace = std::make_shared<TAdmTablespace_oracle>();
    tablespace->init();
    tablespace->setName(QStringLiteral("BIG"));
    tablespace->setType(QStringLiteral("PERMANENT"));
    DataFileList loaded;
    for (int i = 0; i < kFiles; ++i) {
        auto file = TAdmDataFile::GetInstanceByContext(nullptr);
        file->setPath(QStringLiteral("/u01/oradata/BIG/"));
        file->setName(QStringLiteral("big%1.dbf").arg(i));
        // Old and current names start out equal, as for an existing file not renamed. The files
        // added below get no old name.
        file->setOldPath(file->path());
        file->setOldName(file->name());
        file->setSize(104857600);
        file->setAutoextend(1);
        loaded << file;
    }
    tablespace->setDataFiles(loaded);
    DataFileList edited;
    for (const auto &file : loaded)
        edited << file->copyDataFile();
    // Touches indexes 0, 2, 4 and so on; of these, every fifth is renamed too, so file 20 becomes
    // moved20.dbf.
    for (int i = 0; i < kFiles; i += 2) {
        edited[i]->setSize(200);
        edited[i]->setSizeUnit(QStringLiteral("M"));
        if (i % 10 == 0)
            edited[i]->setName(QStringLiteral("moved%1.dbf").arg(i));
    }
    // Each removal moves the later files down by one, so the files that go are the original
    // numbers 1, 92, 183 and so on up to 820. The resizing above has to come first, as it counts
    // on the original positions.
    for (int i = 0; i < 10; ++i)
        edited.removeAt(1 + i * 90);
    for (int i = 0; i < 10; ++i) {
        auto file = TAdmDataFile::GetInstanceByContext(nullptr);
        file->setPath(QStringLiteral("/u02/"));
        file->setName(QStringLiteral("new%1.dbf").arg(i));
        file->setSize(10);
        file->setSizeUnit(QStringLiteral("M"));
        edited << file;
    }
    // Taken from the unedited model, so the form itself brings no change and the statements come
    // from the file list.
    TablespaceForm form = TablespaceFormOfModel(*tablespace, 112040);
    QElapsedTimer clock;
    clock.start();
    // Timed apart from the mean below, so that costs paid only once show up here.
    QStringList statements = TablespaceAlterSQL(form, edited, *tablespace, 112040, connection.get());
    const qint64 once = clock.nsecsElapsed();
    constexpr int kRuns = 20;
    clock.restart();
    for (int run = 0; run < kRuns; ++run)
        statements = TablespaceAlterSQL(form, edited, *tablespace, 112040, connection.get());
    // Nanoseconds for all runs become milliseconds for one: 60,000,000 ns over 20 runs gives 3 ms.
    const double mean = static_cast<double>(clock.nsecsElapsed()) / kRuns / 1e6;
    std::printf("tablespace ALTER list: %d files, %lld statements: first %.2f ms, mean of %d %.2f ms\n",
                kFiles, static_cast<long long>(statements.size()), static_cast<double>(once) / 1e6, kRuns,
                mean);
    return statements.isEmpty() ? 1 : 0;
}
