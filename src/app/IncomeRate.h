#pragma once

namespace tk {

class SceneData;

// What a map earns per second from its formulas, without stepping a frame: the autoplay ranks
// upgrades with it and the timeline reports it. Each open lane pays one car per cycle, the cycle
// being the longer of the mean wait between spawns and the gate's mean turn (the arm's raise at
// its drawn pace, its drop, and the next car moving up). It holds the money per car as it is now
// (a money booster counts) and the plain pace (the tap button and the speed booster do not).
// Over an hour of one lane at the start it is within a few per cent of what the cars pay.
double FullRateIncomePerSecond(const SceneData& sceneData);
double MeanSpawnGapSeconds(const SceneData& sceneData);
double MeanGateTurnSeconds(const SceneData& sceneData);

// What the map earns per second while it is away, as the offline pay works it out.
double OfflineIncomePerSecond(const SceneData& sceneData);

}  // namespace tk
