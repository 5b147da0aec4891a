// An IMAP folder read over its own connection: against a real Dovecot that the
// test fills (search filters, fetching by UID without marking read, a message
// gone since the search), and against a hostile server that stalls, trickles,
// closes or answers nonsense. How a refused login,
// certificate or folder is told is the command-line test's (ConvertMailbox).
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "mailbox/imap_mailbox.h"
#include "mailbox/imap_servers.h"
#include "test_util.h"

namespace tabulon {
namespace {

using test::DovecotServer;
using test::HostileImapServer;

constexpr long kDay = 86400;
constexpr long kDecember1 = 1796126400;  // 2026-12-01 12:00 UTC

std::string mail(const std::string& from, const std::string& subject, const std::string& body) {
    return "From: " + from + "\r\nSubject: " + subject + "\r\n\r\n" + body;
}

bool printable(const std::string& text) {
    return std::none_of(text.begin(), text.end(),
                        [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

class ImapMailboxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string problem = test::makeCertificate(dir);
        if (!problem.empty()) GTEST_SKIP() << problem;
    }

    // Opens `url` as the user with `password`, trusting the test's certificate.
    // The timeouts are long where the server is meant to answer.
    Status open(const std::string& url, const std::string& password, long connectSeconds = 60,
                long stallSeconds = 60, long replySeconds = 60) {
        ImapAccount account;
        account.url = url;
        account.password = password;
        account.caFile = dir.file("cert.pem");
        account.connectSeconds = connectSeconds;
        account.stallSeconds = stallSeconds;
        account.replySeconds = replySeconds;
        return ImapMailbox::open(account, &mailbox);
    }

    // Every message `uids` names, in the order fetched ("gone" for one gone).
    Status fetchAll(const std::vector<uint64_t>& uids, std::vector<std::string>* messages,
                    const ImapMailbox::MessageFn& also = {}) {
        return mailbox->fetch(uids, [&](const ImapMailbox::Message& message) {
            messages->emplace_back(message.gone ? "gone" : message.text);
            return also ? also(message) : Status::Ok();
        });
    }

    test::TempDir dir;
    std::unique_ptr<ImapMailbox> mailbox;
};

TEST_F(ImapMailboxTest, DovecotSearchesAndFetchesByUid) {
    DovecotServer server(dir);
    if (!server.unavailable().empty()) GTEST_SKIP() << server.unavailable();
    server.deliver(mail("Ann <ann@shop.example>", "Order 1", "Name: Ann\r\n"), kDecember1);
    server.deliver(mail("bo@other.example", "Question", "Name: Bo\r\n"), kDecember1 + 2 * kDay);
    server.deliver(mail("Ann <ann@shop.example>", "New order 2", "Name: Cai\r\n"),
                   kDecember1 + 5 * kDay);
    server.deliver(mail("x@shop.example", "Bestellung \xc3\xbc", "Name: D\r\n"),
                   kDecember1 + 6 * kDay);
    ASSERT_TRUE(open(server.url(), DovecotServer::kPassword).ok());
    EXPECT_NE(mailbox->uidValidity(), 0u);
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 0);  // no core dump holds the password
    // While the messages are being fetched, another session sees them unread;
    // UID 9 is one the folder does not hold (deleted since the search).
    std::unique_ptr<ImapMailbox> other;
    ASSERT_TRUE(
        ImapMailbox::open({server.url(), DovecotServer::kPassword, dir.file("cert.pem")}, &other)
            .ok());
    std::vector<uint64_t> unread;
    std::vector<std::string> messages;
    ASSERT_TRUE(fetchAll({3, 9, 1}, &messages, [&](const ImapMailbox::Message&) {
                    return other->search({"", "", "", true}, &unread);
                }).ok());
    EXPECT_EQ(unread, (std::vector<uint64_t>{1, 2, 3, 4}));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].substr(messages[0].size() - 10), "Name: Ann\n");
    EXPECT_EQ(messages[1], "From: Ann <ann@shop.example>\nSubject: New order 2\n\nName: Cai\n");
    EXPECT_EQ(messages[2], "gone");
    // A message over the limit is let go, marked so, and the next one comes.
    ImapAccount small{server.url(), DovecotServer::kPassword, dir.file("cert.pem")};
    small.maxMessageBytes = 60;
    ASSERT_TRUE(ImapMailbox::open(small, &other).ok());
    std::vector<std::string> sizes;
    ASSERT_TRUE(other
                    ->fetch({2, 3},
                            [&](const ImapMailbox::Message& m) {
                                sizes.push_back(std::to_string(m.tooLarge) + ":" +
                                                std::to_string(m.text.size()));
                                return Status::Ok();
                            })
                    .ok());
    EXPECT_EQ(sizes, (std::vector<std::string>{"0:51", "1:0"}));

    struct Case {
        ImapSearch search;
        std::vector<uint64_t> uids;
    };
    // clang-format off
    for (const Case& c : {
             Case{{}, {1, 2, 3, 4}},
             Case{{"ORDER", "", ""}, {1, 3}},
             Case{{"", "ann@shop", ""}, {1, 3}},
             Case{{"", "", "2026-12-04"}, {3, 4}},
             Case{{"order", "ann", "2026-12-02"}, {3}},
             Case{{"\xc3\xbc", "", ""}, {4}},
             Case{{"a \"quoted\" \\ word", "", ""}, {}},
             Case{{"", "", "", true}, {1, 2, 3, 4}},  // the messages read above are still unread
         }) {
        // clang-format on
        std::vector<uint64_t> uids;
        Status status = mailbox->search(c.search, &uids);
        ASSERT_TRUE(status.ok()) << status.message();
        EXPECT_EQ(uids, c.uids) << c.search.subject << "|" << c.search.from << "|" << c.search.since
                                << "|" << c.search.unread;
    }
}

TEST(ImapAddress, WhatIsTakenAndWhatIsRefused) {
    struct Case {
        const char* url;
        const char* says;  // user, host and folder when taken, else the refusal
    };
    for (const Case& c : {
             Case{"imaps://ann%40shop.example@mail.example:1993/Orders%2F2026",
                  "ann@shop.example|mail.example:1993|Orders/2026"},
             Case{"imap://ann@mail.example/INBOX", "ann|mail.example|INBOX"},
             Case{"imaps://ann:secret@mail.example/INBOX", "a password does not go"},
             Case{"imaps://mail.example/INBOX", "the user is missing"},
             Case{"imaps://ann@mail.example/", "name one folder"},
             Case{"imaps://ann@mail.example/INBOX;UID=3", "name one folder"},
             Case{"imaps://ann@mail.example/IN%0D%0ABOX", "name one folder"},
             Case{"imaps://ann@mail.example/Auftr%C3%A4ge", "ann|mail.example|Auftr\xc3\xa4ge"},
             Case{"imaps://ann@mail.example/Auftr&AOQ-ge", "ann|mail.example|Auftr\xc3\xa4ge"},
             Case{"imaps://ann@mail.example/A&B", "ann|mail.example|A&B"},
             Case{"imaps://ann@mail.example/%E9t%E9", "not UTF-8"},
             Case{"https://ann@mail.example/INBOX", "not an imaps:// address"},
         }) {
        ImapAddress a;
        Status status = parseImapAddress(c.url, &a);
        std::string got = status.ok() ? a.user + "|" + a.host + "|" + a.folder : status.message();
        EXPECT_NE(got.find(c.says), std::string::npos) << c.url << ": " << got;
    }
}

TEST_F(ImapMailboxTest, HostileServerEndsInOneLineOfPrintableText) {
    if (::access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "python3 is not installed";
    struct Case {
        const char* behaviour;
        long connectSeconds;  // the greeting is part of connecting
        const char* says;
        long replySeconds = 60;
    };
    // Silence (3 s) is never reached by a trickle; a reply's whole time is.
    for (const Case& c : {
             Case{"stall-greeting", 3, "stopped answering while logging in"},
             Case{"stall-fetch", 60, "stopped answering while fetching a message"},
             Case{"close-fetch", 60, "the connection failed while fetching a message"},
             Case{"trickle-fetch", 60, "answers too slowly while fetching a message", 2},
             Case{"chatter-fetch", 60, "answers too slowly while fetching a message", 2},
             Case{"huge-literal", 60, "stopped answering while fetching a message"},
             Case{"garbage-search", 60, "reading the search's reply"},
             Case{"garbage-examine", 60, "reading the folder's UIDVALIDITY"},
             Case{"no-starttls", 60, "does not offer STARTTLS"},
         }) {
        HostileImapServer server(dir, c.behaviour);
        ASSERT_EQ(server.unavailable(), "");
        mailbox.reset();
        Status status = open(server.url(), "pw", c.connectSeconds, 3, c.replySeconds);
        std::vector<uint64_t> uids;
        if (status.ok()) status = mailbox->search({}, &uids);
        std::vector<std::string> messages;
        if (status.ok()) status = fetchAll(uids, &messages);
        ASSERT_FALSE(status.ok()) << c.behaviour;
        EXPECT_TRUE(messages.empty()) << c.behaviour;
        EXPECT_NE(status.message().find(c.says), std::string::npos)
            << c.behaviour << ": " << status.message();
        EXPECT_TRUE(printable(status.message())) << status.message();
    }
}

// A server answering the fetches under way interleaved, as Dovecot may: the
// messages still come in UID order, as the rows must. A message the server
// sends unasked is no row, nor taken for one asked for.
TEST_F(ImapMailboxTest, MessagesComeInUidOrderAndOnlyAsAsked) {
    for (const char* behaviour : {"interleave-fetch", "stray-fetch"}) {
        HostileImapServer server(dir, behaviour);
        ASSERT_EQ(server.unavailable(), "");
        mailbox.reset();
        ASSERT_TRUE(open(server.url(), "pw").ok());
        std::vector<uint64_t> uids, order;
        ASSERT_TRUE(mailbox->search({}, &uids).ok());
        std::vector<std::string> messages;
        Status status = fetchAll(uids, &messages, [&](const ImapMailbox::Message& message) {
            order.push_back(message.uid);
            return Status::Ok();
        });
        ASSERT_TRUE(status.ok()) << behaviour << ": " << status.message();
        EXPECT_EQ(order, uids) << behaviour;
        EXPECT_EQ(order.size(), std::string(behaviour) == "stray-fetch" ? 2u : 600u);
    }
}

// Search replies far longer than libcurl's usual buffer arrive whole.
TEST_F(ImapMailboxTest, LongSearchRepliesArriveWhole) {
    HostileImapServer server(dir, "many-uids");
    ASSERT_EQ(server.unavailable(), "");
    ASSERT_TRUE(open(server.url(), "pw").ok());
    std::vector<uint64_t> uids;
    Status status = mailbox->search({}, &uids);
    ASSERT_TRUE(status.ok()) << status.message();
    ASSERT_EQ(uids.size(), 40000u);
    EXPECT_EQ(uids.front(), 1u);
    EXPECT_EQ(uids.back(), 40000u);
}

}  // namespace
}  // namespace tabulon
