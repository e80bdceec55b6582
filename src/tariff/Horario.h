#pragma once

#include <QString>

#include <optional>

namespace quelta {

// A time of day to the minute, as the engine compares it with band limits.
// Read once where a call enters the engine; the pricing works on the number.
struct Horario
{
    int minutos = 0; // since midnight, 0 to 1439

    static constexpr Horario de(int hora, int minuto) { return {hora * 60 + minuto}; }
    // "HHMM", exactly four digits of a valid time; nothing otherwise.
    static std::optional<Horario> deHHMM(const QString& texto);

    constexpr int hora() const { return minutos / 60; }
    constexpr int minuto() const { return minutos % 60; }
    QString hhmm() const;

    friend constexpr auto operator<=>(Horario, Horario) = default;
};

// A stored band limit of tarhora or tarlocal ("0759", "2000"): HHMM read as a
// number, in minutes since midnight; nothing when the text holds no number.
std::optional<int> limiteFaixa(const QString& texto);

// A stored limit of normal hours or of a discount window (P_HORARIOI/F,
// DDI_IDESC/FDESC), in minutes since midnight: 24 or less is a whole hour
// ("8", "20"), above it a four-digit HHMM ("0800", "2359"). A text without a
// number is 0, as the hour it stands for.
int limiteHorario(const QString& texto);

} // namespace quelta
