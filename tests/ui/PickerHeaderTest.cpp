// The picker's header is included first and alone: it has to compile by itself.
#include "ui/PyxoImagePickerController.h"

#include "TestEnvironment.h"
#include "TestRegistry.h"

#include <QTest>

class PickerHeaderTest final : public QObject
{
    Q_OBJECT
private slots:
    void albumPickerIsTheFirstScreen()
    {
        TestEnvironment env;
        PyxoImagePickerController picker;
        QVERIFY(picker.albumPicker());
        // Only the header is known here, so the album screen is checked by its class name.
        QCOMPARE(picker.viewControllers().size(), 1);
        QCOMPARE(picker.topViewController()->metaObject()->className(), "PyxoAlbumPickerController");
    }
};

REGISTER_TEST(PickerHeaderTest);
#include "PickerHeaderTest.moc"
