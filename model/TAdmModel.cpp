#include "model/TAdmProject.h"

#include <QFileInfo>
#include <iterator>

namespace {

struct ModelExtension
{
    const char *extension, *typeName;
};

// In model subtype order.
constexpr ModelExtension kModelExtensions[] = {
    {"kdm", "physical"}, {"kdml", "logical"}, {"kdmc", "conceptual"}};

} // namespace

QString TAdmModel::modelTypeByFileExtension(const QString &extension)
{
    QString bare = extension.toLower();
    if (bare.startsWith(QLatin1Char('.')))
        bare.remove(0, 1);
    for (const ModelExtension &known : kModelExtensions)
        if (bare == QLatin1String(known.extension))
            return QString::fromLatin1(known.typeName);
    return QString();
}

std::shared_ptr<TAdmModel> TAdmModel::modelWithPath(const QString &path, const QString &projectUUID)
{
    const QFileInfo info(path);
    if (modelTypeByFileExtension(info.suffix()).isEmpty() || info.completeBaseName().isEmpty())
        return nullptr;
    auto model = std::make_shared<TAdmModel>();
    model->initWithPorjectUUID(projectUUID);
    model->setName(info.completeBaseName());
    model->setPath(info.filePath());
    return model;
}

QString TAdmModel::filePathExtension() const
{
    return QFileInfo(path()).suffix();
}

QString TAdmModel::fileName() const
{
    return QFileInfo(path()).fileName();
}
