# Tráfego de demonstração do identificador de chamadas (quinta-feira, 05/11/2026).
# Uma recepção por linha: data e hora da chegada, depois os bytes recebidos em
# pares hexadecimais. Cada mensagem começa pelo byte da linha (80 = linha 1,
# 81 = linha 2, ...) seguido do tipo: D8 discagem, DA dígito, C2 número de quem
# chama, D2 atendeu, D3 não atendeu, C8 fim da chamada.
#
#   quelta-cli feed --idc --home PASTA PASTA/DEMO.IDC
#
# linha 1 disca 30311234 (agenda: CARLOS ALBERTO SOUZA), local, 2 min 12 s
2026-11-05 08:12:00 80 D8
2026-11-05 08:12:02 80 DA 33 80 DA 30 80 DA 33 80 DA 31
2026-11-05 08:12:03 80 DA 31 80 DA 32 80 DA 33 80 DA 34
2026-11-05 08:14:12 80 C8
# linha 2 recebe de 11 3031-1234 (área da empresa: o DDD sai; agenda: CARLOS ALBERTO SOUZA), atende, 3 min 40 s
2026-11-05 09:30:00 81 C2 30 30 31 31 33 30 33 31 31 32 33 34 20 20 20 20 20 20 20 20 20 20
2026-11-05 09:30:06 81 D2
2026-11-05 09:33:46 81 C8
# linha 3 recebe do Rio (agenda: MARIANA COSTA LIMA); o número chega em duas recepções
2026-11-05 10:05:00 82 C2 30 30 32 31 32 35 35
2026-11-05 10:05:01 35 31 32 33 34 20 20 20 20 20 20 20 20 20 20
2026-11-05 10:05:09 82 D2
2026-11-05 10:09:19 82 C8
# linha 4 recebe de Campinas (agenda: ROBERTO NUNES) e ninguém atende
2026-11-05 11:20:00 83 C2 30 30 31 39 33 32 33 34 35 36 37 38 20 20 20 20 20 20 20 20 20 20
2026-11-05 11:20:30 83 D3
# linha 1 disca 0 21 21 2555-1234 (agenda: MARIANA COSTA LIMA), DDD pela prestadora 21, 5 min 15 s
2026-11-05 14:02:00 80 D8
2026-11-05 14:02:04 80 DA 30 80 DA 32 80 DA 31 80 DA 32 80 DA 31 80 DA 32 80 DA 35 80 DA 35 80 DA 35 80 DA 31 80 DA 32 80 DA 33 80 DA 34
2026-11-05 14:07:15 80 C8
# linha 2 recebe de 11 3211-4455, fora da agenda, atende, 1 min 30 s
2026-11-05 15:40:00 81 C2 30 30 31 31 33 32 31 31 34 34 35 35 20 20 20 20 20 20 20 20 20 20
2026-11-05 15:40:05 81 D2
2026-11-05 15:41:35 81 C8
# linha 3 disca 3211 e desiste: número incompleto, nada é gravado
2026-11-05 16:10:00 82 D8
2026-11-05 16:10:02 82 DA 33 82 DA 32 82 DA 31 82 DA 31
2026-11-05 16:10:20 82 C8
