#pragma once

// The two flags behind the archive tab's dot, kept in the user defaults for every member
// and across restarts: an unread archive message and an unread evaluation.
// The push router sets them; the archive tab reads and clears them.
class ArchiveControllerHelper final
{
public:
    static void saveArchiveMessageTag();
    static void deleteArchiveMessageTag();
    static bool isHaveArchiveMessageTag();
    static void saveEvaluationMessageTag();
    static void deleteEvaluationMessageTag();
    static bool isHaveEvaluationMessageTag();
    // Either flag is set.
    static bool isHaveTabbarMessageTag();
};
