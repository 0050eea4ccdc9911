#pragma once

#include "TestSupport.h"
#include "db/ADOHelper.h"
#include "db/DatabaseKind.h"
#include "formulas/UpDown.h"
#include "formulas/ufrmEditMath.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using Ordinals = std::vector<std::array<int, 6>>;

// A list of texts written as UTF-8 literals.
inline QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

inline std::string str(const QString &s)
{
    return s.toStdString();
}

// A temporary application folder with an empty database and the editor window, shown,
// with its dialogs answered by a script.
class EditMathFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialogs = &ScriptedDialogs::install();
        form = std::make_unique<TfrmEditMath>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    void TearDown() override { form.reset(); }

    template <typename T> T *find(const char *name) const
    {
        T *w = form->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QLineEdit *box(const char *name) const { return find<QLineEdit>(name); }
    StringGrid *grid() const { return find<StringGrid>("sgMathContent"); }
    QString message() const { return find<QLabel>("lblMsg")->text(); }
    void click(const char *button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }

    // The open in-place editor of the grid, if any.
    QLineEdit *cellEditor() const
    {
        for (QLineEdit *e : grid()->findChildren<QLineEdit *>(QStringLiteral("sgMathContentEditor")))
            if (e->isVisible())
                return e;
        return nullptr;
    }

    // Types keys into a cell as the user does: the first key on the grid opens the cell's
    // editor, the others go to the editor.
    void typeIntoCell(int col, int row, const QString &keys)
    {
        grid()->SetCurrentCell(col, row);
        for (QChar ch : keys) {
            QWidget *target = cellEditor() ? static_cast<QWidget *>(cellEditor()) : grid();
            QTest::keyClick(target, ch.toLatin1());
        }
    }

    void setFigures(const QString &xuan, const QString &zhong, const QString &bao)
    {
        box("edtXuan")->setText(xuan);
        box("edtZhong")->setText(zhong);
        box("edtBao")->setText(bao);
    }

    // Sets 注数 to the number of rows (the grid follows) and fills the ordinals.
    void fill(const Ordinals &rows)
    {
        box("edtZhu")->setText(QString::number(rows.size()));
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int c = 1; c <= 6; ++c)
                grid()->SetCell(c, int(r) + 1, QString::number(rows[r][std::size_t(c - 1)]));
    }

    // Opens the window on a stored formula the way the formula list does.
    void openForChange(qint64 id, const QString &title, int xuan, int zhong, int bao, const Ordinals &rows)
    {
        form->btnUpdate->setEnabled(true);
        form->EditingId = QString::number(id);
        form->edtTitle->setText(title);
        form->edtXuan->setText(QString::number(xuan));
        form->edtZhong->setText(QString::number(zhong));
        form->edtBao->setText(QString::number(bao));
        form->edtZhu->setText(QString::number(rows.size()));
        form->udXuan->setPosition(xuan);
        form->udZhong->setPosition(zhong);
        form->udBao->setPosition(bao);
        form->udZhu->setPosition(int(rows.size()));
        fill(rows);
        form->setWindowTitle(QStringLiteral("修改旋转矩阵公式"));
        form->show();
    }

    QList<QStringList> heads() const
    {
        return app.rows(QStringLiteral("select id, title, xuan, zhong, bao, zhu from tb_MathTitle order by id"));
    }

    QList<QStringList> ticketsOf(const QString &id) const
    {
        return app.rows(QStringLiteral("select zhu, red1, red2, red3, red4, red5, red6 from tb_MathContent"
                                       " where TitleID = %1 order by zhu")
                            .arg(id.toLongLong()));
    }

    static QList<QStringList> asTexts(const Ordinals &rows)
    {
        QList<QStringList> texts;
        int zhu = 0;
        for (const auto &r : rows) {
            QStringList t {QString::number(++zhu)};
            for (int v : r)
                t << QString::number(v);
            texts << t;
        }
        return texts;
    }

    // Everything the editor may write, to prove that a failed store changed nothing.
    QList<QList<QStringList>> snapshot() const
    {
        return {app.rows(QStringLiteral("select * from tb_MathTitle order by id")),
            app.rows(QStringLiteral("select * from tb_MathContent order by TitleID, zhu")),
            app.rows(QStringLiteral("select * from sqlite_sequence order by name"))};
    }

    // Runs a statement straight on the test database.
    static bool exec(const QString &sql)
    {
        return ADOHelper::ExecInTransaction(DatabaseKind, [&](Session &s) { s.exec({sql, {}}); });
    }

    // Makes the database refuse the ticket numbered zhu, half way through a store.
    static void failTicket(int zhu)
    {
        ASSERT_TRUE(exec(QStringLiteral("create trigger refuse_ticket before insert on tb_MathContent"
                                        " when new.zhu = %1 begin select raise(abort, 'refused'); end")
                             .arg(zhu)));
    }

    bool successShown() const { return dialogs->texts().contains(QStringLiteral("提示: 执行成功！")); }

    TempAppDir app;
    ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<TfrmEditMath> form;
};
