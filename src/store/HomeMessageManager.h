#pragma once

#include "MessageModel.h"

class HomeMessageDBHelper;

// The kinds of home badge; also the tags of the home tool buttons.
enum HomeMessageType : int {
    HomeMessageTypeHonor = 0,
    HomeMessageTypeNews = 1,
    HomeMessageTypeLuck = 2,
    HomeMessageTypeMarket = 3,
    HomeMessageTypeService = 4,
};

// The unread counts of the home tab's tool buttons, rebuilt from the home table.
class HomeMessageManager final
{
public:
    // Created on the first call, with the counts of the member logged in at that moment.
    static HomeMessageManager *shareInstance();

    HomeMessageManager(const HomeMessageManager &) = delete;
    HomeMessageManager &operator=(const HomeMessageManager &) = delete;

    // Recounts the logged-in member's rows.
    void start();

    // Stores the row, then counts it if it is the logged-in member's.
    void insertMessage(const MessageModel &message);
    // Counts one notification by its push type; other types change nothing.
    void updateLocalCacheWithModel(const MessageModel &message);

    // Clears the kind's counter and deletes the member's rows of its push type; a value
    // outside the kinds changes no counter and deletes the rows of push type 0.
    void deleteMessageWithHomeMessageType(int homeMessageType);

    int theHonorBadge() const { return m_theHonorBadge; }
    void setTheHonorBadge(int value) { m_theHonorBadge = value; }
    int theNewsBadge() const { return m_theNewsBadge; }
    void setTheNewsBadge(int value) { m_theNewsBadge = value; }
    int theLuckBadge() const { return m_theLuckBadge; }
    void setTheLuckBadge(int value) { m_theLuckBadge = value; }
    int theMarketBadge() const { return m_theMarketBadge; }
    void setTheMarketBadge(int value) { m_theMarketBadge = value; }
    int theServiceBadge() const { return m_theServiceBadge; }
    void setTheServiceBadge(int value) { m_theServiceBadge = value; }

    HomeMessageDBHelper *theDBHelper();

private:
    HomeMessageManager();
    void initialize();

    struct Kind
    {
        int homeMessageType;
        int pushType;
        int HomeMessageManager::*counter;
    };
    static const Kind kKinds[5];

    int m_theHonorBadge = 0;
    int m_theNewsBadge = 0;
    int m_theLuckBadge = 0;
    int m_theMarketBadge = 0;
    int m_theServiceBadge = 0;
    HomeMessageDBHelper *m_theDBHelper = nullptr;
};
