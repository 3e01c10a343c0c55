#pragma once
#include "component/controls/QXControlSupport.h"

#include <QLineEdit>
#include <QString>

#include <type_traits>
#include <utility>

class QFocusEvent;
class QKeyEvent;
class TDataSource;
class TField;
class TQXButtonEditBase;

namespace qxcontrols {

inline QString fieldNameOf(const TFieldDataLink &link) { return link.FieldName(); }
inline void setFieldNameOf(TFieldDataLink &link, const QString &name) { link.SetFieldName(name); }
inline QString fieldNameOf(const TEditFieldLink &link) { return link.DataField(); }
inline void setFieldNameOf(TEditFieldLink &link, const QString &name) { link.SetDataField(name); }

// The face every data-aware control shows: its data source, its field and the read-only flag
// of its link (with it the link never starts editing through the control). `Base` is the
// control's plain class, `Link` the field link the control owns.
template <class Base, class Link>
class TDataAware : public Base
{
public:
    TDataSource *DataSource() const { return m_data.DataSource(); }
    void SetDataSource(TDataSource *source) { m_data.SetDataSource(source); }
    QString DataField() const { return fieldNameOf(m_data); }
    void SetDataField(const QString &name) { setFieldNameOf(m_data, name); }
    TField *Field() const { return m_data.Field(); }
    bool ReadOnly() const { return m_data.ReadOnly(); }
    void SetReadOnly(bool readOnly) { m_data.SetReadOnly(readOnly); }

protected:
    template <class... LinkArgs>
    explicit TDataAware(QWidget *parent, LinkArgs &&...linkArgs)
        : Base(parent), m_data(std::forward<LinkArgs>(linkArgs)...)
    {
    }

    Link m_data;
};

// A data-aware line edit: the link locks the keyboard while it is not editing (the glyph and
// text-button edits through their own lock, which their ReadOnly adds to) and keeps the
// field's length as the edit's limit; typed changes reach the link.
template <class Base>
class TDataAwareEdit : public TDataAware<Base, TEditFieldLink>
{
protected:
    explicit TDataAwareEdit(QWidget *parent)
        : TDataAware<Base, TEditFieldLink>(
              parent, this, [this](bool locked) { lock(locked); },
              [this] { return this->MaxLength(); }, [this](int n) { this->SetMaxLength(n); })
    {
        lock(true);
        QObject::connect(this, &QLineEdit::textEdited, this, [this] { this->m_data.Changed(); });
    }

private:
    void lock(bool locked)
    {
        if constexpr (std::is_base_of_v<TQXButtonEditBase, Base>)
            this->SetOwnReadOnly(locked);
        else
            this->setReadOnly(locked);
    }
};

// The data-aware button edits (glyph and text button): keys go through the link, the field
// is entered with the focus, and a value the field refuses keeps the focus in the edit,
// without a message.
template <class Base>
class TDataAwareButtonEdit : public TDataAwareEdit<Base>
{
protected:
    using TDataAwareEdit<Base>::TDataAwareEdit;

    void KeyDownExtra(QKeyEvent *event) override { this->m_data.KeyDown(*event); }
    bool KeyPressExtra(QChar key) override { return this->m_data.KeyPress(key, this->DirectInput()); }
    void focusInEvent(QFocusEvent *event) override
    {
        if (isControlFocusChange(*event))
            this->m_data.Enter();
        Base::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        if (isControlFocusChange(*event) && !this->m_data.Exit([](const std::exception &) {}))
            return;
        Base::focusOutEvent(event);
    }
};

} // namespace qxcontrols
