#pragma once

#include "reports/Execucao.h"
#include "reports/Pagina.h"

#include <functional>
#include <vector>

namespace quelta::relatorios {

// A report laid out in pages. The first pass only counts pages ("Página N de
// M" needs M on page 1) and keeps, for each page, where the bands stood when
// it began; pages are then built one at a time, in order for a file or in
// any order for the preview. No more than one page is held at a time.
class Documento
{
public:
    explicit Documento(Execucao& execucao);

    // The counting pass; the page totals and shares are known after it.
    bool prepara(QString* erro);
    int paginas() const { return int(m_marcas.size()); }
    double largura() const { return m_largura; }
    double altura() const { return m_altura; }

    // Page `numero` (from 1), laid out again from its mark.
    bool pagina(int numero, Pagina* saida, QString* erro);
    // Every page in order; `usa` returns false to stop.
    bool percorre(const std::function<bool(const Pagina&)>& usa, QString* erro);

    // Margins and band heights in millimetres.
    static constexpr double Margem = 12;
    static constexpr double MargemVertical = 10;

private:
    struct EstadoPagina
    {
        int numero = 1;
        int parte = -1;
        bool emTabela = false;
        QStringList abertos; // headers of the open groups, outermost first
        int linhasDetalhe = 0;
    };
    struct Marca
    {
        EstadoGerador gerador;
        Faixa faixa;
        bool temFaixa = false;
        EstadoPagina pagina;
    };

    // Lays out from `inicio`; with `contar` only counts and keeps marks,
    // otherwise builds pages and hands each to `usa` until it returns false.
    bool corre(const Marca& inicio, bool contar, const std::function<bool(const Pagina&)>& usa, QString* erro);

    double alturaFaixa(const Faixa& f) const;
    double espacoExigido(const Faixa& f) const;
    void iniciaPagina(Pagina* p, EstadoPagina& e, const Faixa* pendente, double* y, bool montar) const;
    void terminaPagina(Pagina* p, const EstadoPagina& e, bool montar) const;
    void monta(const Faixa& f, double y, EstadoPagina& e, Pagina* p) const;
    void cabecalhoColunas(int parte, double y, Pagina* p) const;
    void texto(Pagina* p, Estilo estilo, double x, double y, double l, double a, const QString& t,
               Alinhamento al = Alinhamento::Esquerda) const;
    void atualiza(EstadoPagina& e, const Faixa& f) const;

    Execucao& m_execucao;
    double m_largura;
    double m_altura;
    double m_util; // width between the margins
    QStringList m_linhasFiltro;
    QString m_emitido;
    QList<QList<double>> m_x; // column left edges per part
    QList<QList<double>> m_w; // column widths per part
    std::vector<Marca> m_marcas;
};

} // namespace quelta::relatorios
