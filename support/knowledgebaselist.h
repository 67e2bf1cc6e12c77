#pragma once

#include <QTableView>

class KnowledgeBaseModel;

// The support window's list of knowledge-base articles: three columns (the
// title taking what the two 30-point picture columns leave), rows 20
// points high, no header, one row selected at most. It paints its own
// rows: grey and white stripes, on down through the empty part below the
// last row, the selected row blue with white text, and the pictures.
class KnowledgeBaseList : public QTableView
{
    Q_OBJECT

public:
    explicit KnowledgeBaseList(QWidget *parent = nullptr);

    static constexpr int kRowHeight = 20;
    static constexpr int kPictureColumnWidth = 30;

    // The row selected, -1 when none.
    int selectedRow() const;

    // Takes the model and gives its columns their widths.
    void setModel(QAbstractItemModel *model) override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
