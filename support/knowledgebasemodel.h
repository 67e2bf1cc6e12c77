#pragma once

#include "support/knowledgebase.h"

#include <QAbstractTableModel>
#include <QList>

// The rows of the support window's knowledge-base list: one per article,
// in the order the service listed them. Column 0 shows the row picture and
// the title, bold until the article has been opened; column 1 the media
// picture; column 2 the language flag. No widgets: the list view draws it.
class KnowledgeBaseModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { TitleColumn = 0, MediaColumn = 1, FlagColumn = 2, ColumnCount = 3 };
    enum Role {
        ArticleIdRole = Qt::UserRole + 1, // the row's article id, any column
        MediaKindRole,                    // the media kind as the service gave it, any column
        PictureNameRole,                  // the name of the cell's picture, or empty
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Adds the articles at the end, every title bold.
    void append(const QList<KnowledgeBase::Article> &articles);

    KnowledgeBase::Article article(int row) const;
    // Whether the row's article has been opened in this window (its title
    // is then plain); opening marks it.
    bool isOpened(int row) const;
    void markOpened(int row);

private:
    struct Row
    {
        KnowledgeBase::Article article;
        bool opened = false;
    };
    QList<Row> m_rows;
};
