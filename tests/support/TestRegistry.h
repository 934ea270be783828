#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// Test classes register themselves here; the shared main runs every one of them,
// so one executable holds all the tests of a source folder.
namespace TestRegistry {

using Factory = std::function<std::unique_ptr<QObject>()>;

std::vector<std::pair<const char *, Factory>> &entries();

struct Registrar
{
    Registrar(const char *name, Factory factory) { entries().emplace_back(name, std::move(factory)); }
};

} // namespace TestRegistry

#define REGISTER_TEST(Class)                                                                                 \
    static const TestRegistry::Registrar registrar_##Class(#Class, [] { return std::make_unique<Class>(); })
