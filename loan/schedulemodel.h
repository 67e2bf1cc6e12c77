#pragma once

#include "loan/loanschedule.h"
#include "platform/numbermask.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <QString>

#include <array>
#include <vector>

// The amortisation schedule as a table: payment number, date, principal,
// interest, payment, balance and the interest's share of the payment. It
// holds the numbers and dates of a LoanSchedule and makes a cell's text
// only when the cell is asked for. Sorting reorders the rows inside the
// model, so row r of the model is always the r-th row the user sees: the
// exports and the printout read the model row by row and get the order on
// screen, and the payment numbers travel with their rows.
class ScheduleModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        NumberColumn,
        DateColumn,
        PrincipalColumn,
        InterestColumn,
        RepaymentColumn,
        BalanceColumn,
        InterestShareColumn,
        ColumnCount
    };
    // The value behind a cell: the payment number (qint64), the date
    // (QDate) or the amount or share (double).
    static constexpr int ValueRole = Qt::UserRole;

    explicit ScheduleModel(QObject *parent = nullptr);

    // Replaces the rows with `schedule`, in payment order, unsorted.
    void setSchedule(LoanSchedule schedule);
    void clear();
    const LoanSchedule &schedule() const { return m_schedule; }

    // The mask of the four amount columns (the program's number format).
    // Changing it rebuilds the formatter once and refreshes those cells;
    // the locale's separators are taken afresh at the same time.
    void setNumberFormat(const QString &mask);
    QString numberFormat() const { return m_amountMask.mask(); }

    // Row r as displayed: its index in the schedule (payment order) and
    // its payment number (that index + 1).
    qsizetype scheduleRow(int row) const
    {
        return m_order.empty() ? row : qsizetype(m_order[size_t(row)]);
    }
    qint64 paymentNumber(int row) const { return scheduleRow(row) + 1; }

    // The text of a cell, as the view shows it.
    QString cellText(int row, int column) const;

    // The column and direction of the last sort; -1 while the rows are in
    // payment order since the last setSchedule().
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Bytes held for the rows: the schedule plus the display order.
    std::size_t bytesHeld() const;

    // How the date column writes its dates: the locale's short date form,
    // unless that form writes out the month's name (the C locale's
    // "d MMM yyyy"): such dates do not fit the column at the window's
    // default width, and take the ISO form yyyy-MM-dd, as short as the
    // numeric forms and read the same way everywhere.
    static QString dateFormat(const QLocale &locale);

    // The heading of the first column after a computation: "#/" and the
    // number of rows grouped in thousands ("#/360", "#/1,200").
    static QString paymentCountHeading(qint64 rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // The window sets the column headings (they are localised texts).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    quint64 sortKey(qsizetype scheduleRow, int column) const;

    LoanSchedule m_schedule;
    // Display row -> schedule row; empty while the rows are in payment order.
    std::vector<quint32> m_order;
    NumberMask m_amountMask;
    NumberMask m_shareMask;
    std::array<QString, ColumnCount> m_headings;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
