// SPDX-License-Identifier: Apache-2.0
#pragma once
// Inner pieces of sx::Grid: the table model holding rows, column definitions and
// cell styles, and the delegate that paints check boxes and grid lines and opens
// the cell editors. Only Grid uses them.
#include "main/Grid.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVector>
#include <functional>

namespace sx {

struct ColumnaGrid {
    QString key;
    QString caption;
    int ancho = 80;
    bool visible = true;
    Alineacion encabezado = Alineacion::Izquierda;
    Alineacion celda = Alineacion::Izquierda;
    QString formato;
    TipoCelda tipo = TipoCelda::Texto;
    QString combo;
    QVariant defecto;
};

struct EstiloCelda {
    QColor color;
    bool negrita = false;
};

struct FilaGrid {
    QVector<QVariant> valores;
    QHash<int, EstiloCelda> estilos; // by 0-based column; empty for most rows
};

// Text of a value as the grid shows it, with an optional format: numeric
// ("0.00", "#,##0.00", a literal prefix such as a currency symbol before the
// digits: "$#,##0.00") or a date form containing "yyyy" ("dd/MM/yyyy") for
// values held as dates or ISO text.
QString TextoValorGrid(const QVariant &v, const QString &formato = QString());
bool EsFormatoFecha(const QString &formato);
// A cell value as a date (QDate, or text starting yyyy-mm-dd); null when it is none.
QDate FechaGrid(const QVariant &v);
// A value as a number: numeric variants, or text that reads as a number with a point.
bool NumeroGrid(const QVariant &v, double *d);
// Same value for a drop-down item and a cell: numbers compare as numbers.
bool MismoValorGrid(const QVariant &a, const QVariant &b);

// The Qt alignment of a column's header or cells, vertically centred.
Qt::Alignment AlineacionQt(Alineacion a);

class ModeloGrid : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloGrid(Grid *grid);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &valor, int role) override;

    // 0-based access for Grid.
    const QVector<ColumnaGrid> &columnas() const { return cols_; }
    ColumnaGrid &columna(int c) { return cols_[c]; }
    int agregarColumna(const ColumnaGrid &col);
    void columnaCambiada(int c); // header and cells of column c need a repaint
    int agregarFila();
    void agregarFilas(std::vector<FilaGrid> &&filas);
    // Every row replaced at once (one reset for the views). Many rows going
    // (here, in quitarFilas or limpiar) are freed a slice at a time when the
    // window's event loop is idle: freeing 100,000 at once held the window for
    // tens of milliseconds, and freeing them on another thread held it as long.
    void reemplazarFilas(std::vector<FilaGrid> &&filas);
    void quitarFila(int f);
    void quitarFilas();
    void limpiar();
    const QVariant &valor(int f, int c) const { return filas_[f].valores[c]; }
    void ponerValor(int f, int c, const QVariant &v);
    QString texto(int f, int c) const;
    const EstiloCelda *estilo(int f, int c) const;
    EstiloCelda &estiloEditable(int f, int c);
    void estiloCambiado(int f, int c);
    // Stable reorder; `menor(a, b)` compares 0-based rows. Persistent indexes follow.
    void ordenar(const std::function<bool(int, int)> &menor);
    QVariant normalizar(int c, const QVariant &v) const;
    // Values in column order made a row: a missing value takes its column's
    // default, one past the last column goes, a check box holds 1 or 0.
    FilaGrid filaDe(QVariantList valores) const;

private:
    bool valido(const QModelIndex &i) const;
    void soltar(std::vector<FilaGrid> &&filas);
    void vaciarUnPoco();
    Grid *grid_;
    QVector<ColumnaGrid> cols_;
    std::vector<FilaGrid> filas_;
    // Rows gone from the grid, freed a slice at a time while the window is idle.
    std::vector<std::vector<FilaGrid>> papelera_;
    QTimer *vaciado_ = nullptr;
};

class DelegadoGrid : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DelegadoGrid(Grid *grid);

    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &opt,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    bool editorEvent(QEvent *e, QAbstractItemModel *model, const QStyleOptionViewItem &opt,
                     const QModelIndex &index) override;
    static QString textoEditor(QWidget *editor);
    static void ponerTextoEditor(QWidget *editor, const QString &t);

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    Grid *grid_;
};

// Character code of a key event as the grid reports it: Enter 13, Backspace 8,
// Esc 27, a printable character its code; 0 for keys that give none.
int CodigoCaracter(const QKeyEvent *e);

} // namespace sx
