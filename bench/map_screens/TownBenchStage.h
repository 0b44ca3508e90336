// What the benchmarks of the map screens program stand on, made once and kept until the
// program's reporter lets it go: the host with the layouts library, and on first ask the town's
// map view in plain colours with a map view provider over it. The map engine opens the town
// once a process, so every benchmark over the town shares this one instead of opening its own.
#pragma once

// The map engine's headers name members "slots": before any Qt header defines the word.
#include "TownViewSupport.h"

#include "PlainTown.h"

#include "AppScreen.h"
#include "CvnMapViewProvider.h"
#include "MapBenchHost.h"

#include <QCoreApplication>
#include <QRect>

#include <memory>
#include <string>

namespace mapscreenbench {

class TownBenchStage {
public:
    TownBenchStage(const TownBenchStage&) = delete;
    TownBenchStage& operator=(const TownBenchStage&) = delete;

    // The program's stage, made on first use.
    static TownBenchStage& Get()
    {
        std::unique_ptr<TownBenchStage>& stage = Slot();
        if (stage == nullptr)
            stage.reset(new TownBenchStage);
        return *stage;
    }
    // After the benchmarks' screens are gone and before the application: the provider, the town
    // and then the host.
    static void Release() { Slot().reset(); }

    // Null when no device root or host could be made.
    AppLayout* Host()
    {
        if (!m_hostTried) {
            m_hostTried = true;
            m_hostOpen = m_host.Open("cvnMapScreensBench");
        }
        return m_hostOpen ? m_host.host : nullptr;
    }
    // The device root below the host, for a benchmark's own files; empty without a host.
    const std::string& Root()
    {
        Host();
        return m_host.root;
    }
    // The provider over the town, on the stage's host; null when the town could not be opened
    // or drawn.
    CvnMapViewProvider* Town()
    {
        if (!m_townTried) {
            m_townTried = true;
            OpenTown();
        }
        return m_provider.get();
    }

    ~TownBenchStage()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_provider.reset();
        m_townView.reset();
        if (m_hostOpen)
            m_host.Close();
    }

private:
    TownBenchStage() = default;

    static std::unique_ptr<TownBenchStage>& Slot()
    {
        static std::unique_ptr<TownBenchStage> stage;
        return stage;
    }

    void OpenTown()
    {
        if (Host() == nullptr)
            return;
        m_townView = std::make_unique<town::TownMapView>(m_scene, m_host.root, false);
        if (!m_townView->IsOpen())
            return;
        auto provider = std::make_unique<CvnMapViewProvider>(QRect(0, 0, 240, 320),
                                                             townviewtest::QuietTownServices(*m_townView));
        if (provider->MapDraw() == nullptr)
            return;
        m_plain.Dress(*provider->MapDraw(), m_scene);
        m_provider = std::move(provider);
    }

    mapscreentest::BenchHost m_host;
    bool m_hostTried = false;
    bool m_hostOpen = false;
    town::Scene m_scene = town::MakeScene(35);
    std::unique_ptr<town::TownMapView> m_townView;
    std::unique_ptr<CvnMapViewProvider> m_provider;
    mapscreentest::PlainTown m_plain;
    bool m_townTried = false;
};

}  // namespace mapscreenbench
