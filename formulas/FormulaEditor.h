#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A formula as the editor shows it: the head's texts, and one row per ticket holding
// the ticket's number followed by its six ordinals.
struct EditorFormula
{
    QString title;
    QString xuan;
    QString zhong;
    QString bao;
    QString zhu;
    QList<QStringList> rows;
};

// What other windows ask of the formula editor. The editor announces every formula it
// stores by its own signal; it never calls back into the window that opened it.
class FormulaEditor
{
public:
    // The most tickets a formula of the editor may have (its 注数 box stops there).
    static constexpr int ZhuMax = 99999;

    virtual ~FormulaEditor() = default;

    // Shows the editor for adding, with whatever it holds.
    virtual void OpenForAdd() = 0;
    // Shows the stored formula `id` for changing.
    virtual void OpenForChange(const QString &id, const EditorFormula &formula) = 0;
    // Shows a formula that is not stored yet (a generated one) for adding.
    virtual void OpenForNew(const EditorFormula &formula) = 0;
    // True when the editor holds input that was typed and not stored: opening another
    // formula would lose it.
    virtual bool HasUnsavedInput() const = 0;
};
