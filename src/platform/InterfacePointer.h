#pragma once

#include <QObject>
#include <QPointer>

// A data source or delegate held weakly: when the object behind the interface is a
// QObject, the pointer reads as null once that object is gone; a plain object is
// trusted to outlive its view, as on the platform.
template <class T>
class InterfacePointer final
{
public:
    InterfacePointer &operator=(T *pointer)
    {
        m_pointer = pointer;
        QObject *object = dynamic_cast<QObject *>(pointer);
        m_guard = object;
        m_isObject = object != nullptr;
        return *this;
    }

    T *get() const { return m_isObject && !m_guard ? nullptr : m_pointer; }

private:
    T *m_pointer = nullptr;
    QPointer<QObject> m_guard;
    bool m_isObject = false;
};
