// The texts a user sees on a window, for the tests that start the interface in English: a
// walk of the visible widgets that returns each caption, label, tooltip, tab, header, list
// entry, spin box text and log text holding a Chinese character. `extra` adds the texts a
// widget paints itself (a chart's axes, a banner).
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTextEdit>

#include <functional>

namespace zyr::test {

inline bool hasChinese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) ||
            (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

inline QString describe(const QWidget* w) {
    QString path;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const QString name =
            p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName();
        path = path.isEmpty() ? name : name + QLatin1Char('/') + path;
        if (p->isWindow()) break;
    }
    return path;
}

// Every text a user sees on `root` and its visible descendants, as "where: what" lines,
// with the ones holding a Chinese character returned.
inline QStringList chineseTexts(QWidget* root, const std::function<QString(QWidget*)>& extra = {}) {
    QStringList found;
    auto check = [&](const QWidget* w, const char* what, const QString& text) {
        if (hasChinese(text)) found << QStringLiteral("%1 %2: %3").arg(describe(w), QLatin1String(what), text);
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (w != root && !w->isVisibleTo(root)) continue;
        if (w->isWindow()) check(w, "window title", w->windowTitle());
        check(w, "tooltip", w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w)) check(w, "text", l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) check(w, "text", b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) check(w, "title", g->title());
        if (extra) check(w, "text", extra(w));
        if (auto* e = qobject_cast<QLineEdit*>(w)) check(w, "placeholder", e->placeholderText());
        if (auto* e = qobject_cast<QPlainTextEdit*>(w)) check(w, "text", e->toPlainText());
        if (auto* e = qobject_cast<QTextEdit*>(w)) check(w, "text", e->toPlainText());
        if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                check(w, "tab", t->tabText(i));
                check(w, "tab tooltip", t->tabToolTip(i));
            }
        }
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) check(w, "entry", c->itemText(i));
        if (auto* s = qobject_cast<QSpinBox*>(w)) {
            check(w, "suffix", s->suffix());
            check(w, "prefix", s->prefix());
            check(w, "special value", s->specialValueText());
        }
        if (auto* s = qobject_cast<QDoubleSpinBox*>(w)) {
            check(w, "suffix", s->suffix());
            check(w, "prefix", s->prefix());
        }
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            for (int c = 0; c < m->columnCount(); ++c) check(w, "header", m->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < m->rowCount(); ++r) {
                check(w, "row header", m->headerData(r, Qt::Vertical).toString());
                for (int c = 0; c < m->columnCount(); ++c) {
                    check(w, "entry", m->index(r, c).data().toString());
                    check(w, "entry tooltip", m->index(r, c).data(Qt::ToolTipRole).toString());
                }
            }
        }
    }
    return found;
}

}  // namespace zyr::test
