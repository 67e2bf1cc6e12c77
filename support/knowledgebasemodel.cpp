/*
 * Holds the knowledge-base articles as table rows, each paired with an opened flag, and answers
 * the view's queries from them. data() first works out the cell's picture name by column, then
 * serves it as an icon, as a name, or not at all. It also serves the title, flag text, bold font
 * and the raw article fields. Rows only grow through append(), and markOpened() is the one change
 * to an existing row.
 */
#include "support/knowledgebasemodel.h"

#include "platform/pictures.h"

#include <QFont>

int KnowledgeBaseModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int KnowledgeBaseModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant KnowledgeBaseModel::data(const QModelIndex &index, int role) const
{
    // checkIndex also rejects rows or columns out of range, so m_rows.at below never reads past
    // the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const KnowledgeBase::Article &article = row.article;

    // The picture is chosen before the role because both the decoration and the picture-name roles
    // use it.
    QString picture;
    switch (index.column()) {
    case TitleColumn: picture = KnowledgeBase::rowPicture(); break;
    case MediaColumn: picture = KnowledgeBase::mediaPicture(article.mediaKind); break;
    case FlagColumn: picture = KnowledgeBase::flagPicture(article.languageCode); break;
    default: break;
    }

    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == TitleColumn)
            return article.title;
        if (index.column() == FlagColumn)
            return KnowledgeBase::flagText(article.languageCode);
        return {};
    case Qt::FontRole:
        if (index.column() == TitleColumn) {
            QFont font;
            font.setBold(!row.opened);
            return font;
        }
        return {};
    case Qt::DecorationRole:
        return picture.isEmpty() ? QVariant() : QVariant(Pictures::icon(picture));
    case ArticleIdRole: return article.id;
    case MediaKindRole: return article.mediaKind;
    case PictureNameRole: return picture;
    default: return {};
    }
}

Qt::ItemFlags KnowledgeBaseModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void KnowledgeBaseModel::append(const QList<KnowledgeBase::Article> &articles)
{
    if (articles.isEmpty())
        return;
    const int first = int(m_rows.size());
    // Example: with 3 rows, appending 2 announces rows 3 to 4. An empty list returns earlier,
    // since it would give a last row before the first.
    beginInsertRows({}, first, first + int(articles.size()) - 1);
    for (const KnowledgeBase::Article &article : articles)
        m_rows.append({article, false});
    endInsertRows();
}

KnowledgeBase::Article KnowledgeBaseModel::article(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).article : KnowledgeBase::Article();
}

bool KnowledgeBaseModel::isOpened(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).opened;
}

void KnowledgeBaseModel::markOpened(int row)
{
    // An already opened row returns here, so no change is signalled twice.
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).opened)
        return;
    m_rows[row].opened = true;
    const QModelIndex title = index(row, TitleColumn);
    // Only the title cell's font changes, so only that cell and role are reported.
    emit dataChanged(title, title, {Qt::FontRole});
}
