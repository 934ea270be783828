#pragma once

#include "FakeService.h"
#include "TestEnvironment.h"

#include "network/AppConfig.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "session/MemberManager.h"
#include "shell/AppDelegate.h"

#include <QUuid>
#include <memory>

// The whole client for one test: a fresh environment, a fake service as the base address,
// a push socket of its own, and no session left over from an earlier test.
class ShellFixture
{
protected:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeService> m_service;
    std::unique_ptr<AppDelegate> m_delegate;
    QString m_socketName;
    TestEnvironment::Folders m_folders = TestEnvironment::Folders::OnDisk;

    // False when the fake service could not start. A constant-list reply, if given, is served.
    bool setUpClient(const QByteArray &constantListReply = {})
    {
        m_env = std::make_unique<TestEnvironment>(m_folders);
        m_service = std::make_unique<FakeService>();
        if (!m_service->start())
            return false;
        Settings::setOverride(QLatin1String(AppConfig::kBaseUrl), m_service->baseUrl());
        m_socketName = QStringLiteral("member-client-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        Settings::setOverride(QLatin1String(AppConfig::kPushSocket), m_socketName);
        if (!constantListReply.isEmpty())
            m_service->setJsonReply(QStringLiteral("tConstantList.thtml"), constantListReply);
        resetSession();
        return true;
    }

    // Returns once the launch is complete: push messages are listened for from the first frame on.
    bool launchClient()
    {
        m_delegate = std::make_unique<AppDelegate>();
        return m_delegate->didFinishLaunchingWithOptions() && TestEnvironment::waitForPushClient();
    }

    void tearDownClient()
    {
        m_delegate.reset();
        // Lock screens and other windows made by a test.
        for (Window *window : Screen::mainScreen()->windows())
            delete window;
        resetSession();
        m_service.reset();
        Settings::setOverride(QLatin1String(AppConfig::kPushSocket), QVariant());
        m_env.reset();
    }

    static void resetSession()
    {
        MemberManager *session = MemberManager::shareInstance();
        session->setMember(nullptr);
        session->setToken(QString());
        session->setLoginCode(QString());
        session->setClientId(QString());
        session->setOpenLockScreen(false);
        session->setFeedbackTypeList({});
        session->setOrderReportTypeList({});
    }
};
