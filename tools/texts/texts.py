"""The text table, content/templates/MyGameLocalization.json: the menus' own texts below and
the TEXTS of the generators whose scenes show theirs (the world, the garage).

    tools/texts/texts.py [CONTENT_DIR]          write the table
    tools/texts/texts.py --check [CONTENT_DIR]  exit 1 if it is out of date

Columns: English, Russian, Chinese (Simplified), Spanish. Ids by range: 0-299 menus, settings,
shop, loading tips, world labels and the fixed ids the code uses; 300-349 HUD and panels;
350-399 garage; 400-429 city; 430-459 ads. The file keeps one row per line in id order, and an
empty row closes each range, so rows added in one range never touch a line of another.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "worldnew"))
sys.path.insert(0, os.path.join(HERE, "..", "garage"))
import generated  # noqa: E402
import garage  # noqa: E402
import worldnew  # noqa: E402

TEXTS = {}


def t(i, en, ru, zh, es):
    assert i not in TEXTS, i
    TEXTS[i] = (en, ru, zh, es)


# main menu
t(1, "Truck Delivery", "Доставка на грузовике", "卡车快递", "Reparto en camión")
t(2, "Continue", "Продолжить", "继续", "Continuar")
t(3, "Settings", "Настройки", "设置", "Ajustes")
t(4, "Shop", "Магазин", "商店", "Tienda")
t(5, "Back", "Назад", "返回", "Atrás")
t(6, "Pick up the load, mind the bumps, deliver it whole", "Забери груз, береги его на кочках, довези целым",
  "装好货物，小心颠簸，完好送达", "Recoge la carga, cuidado con los baches, entrégala entera")
# settings
t(20, "Language", "Язык", "语言", "Idioma")
t(21, "Controls", "Управление", "操控方式", "Controles")
t(22, "Music", "Музыка", "音乐", "Música")
t(23, "Graphics", "Графика", "画质", "Gráficos")
t(24, "Steering sensitivity", "Чувствительность", "转向灵敏度", "Sensibilidad de giro")
t(25, "New game", "Новая игра", "新游戏", "Nueva partida")
t(26, "Start a new game?", "Начать новую игру?", "开始新游戏？", "¿Empezar una partida nueva?")
t(27, "Your money, missions, repairs and paint^start over from the beginning.",
  "Деньги, миссии, ремонт и покраска^начнутся с самого начала.",
  "金钱、任务进度、维修和涂装^都将从头开始。",
  "El dinero, las misiones, las reparaciones^y la pintura empiezan de cero.")
t(28, "Cancel", "Отмена", "取消", "Cancelar")
t(29, "Start over", "Начать", "重新开始", "Empezar")
t(30, "Buttons", "Кнопки", "按键", "Botones")
t(31, "Steering wheel", "Руль", "方向盘", "Volante")
t(32, "Tilt", "Наклон", "重力感应", "Inclinación")
t(34, "More", "Ещё", "更多", "Más")
# language captions: each language in its own words
for i, name in ((40, "English"), (41, "Русский"), (42, "简体中文"), (43, "Español")):
    t(i, name, name, name, name)
# the second settings page ("More"); 72, 73 also name the pedals
t(63, "On-screen controls", "Экранные кнопки", "屏幕按键", "Controles en pantalla")
t(64, "Pause in background", "Пауза в фоне", "切到后台时暂停", "Pausa en segundo plano")
t(65, "Vibration on hits", "Вибрация при ударах", "碰撞时振动", "Vibración en los golpes")
t(66, "On", "Вкл.", "开", "Sí")
t(67, "Off", "Выкл.", "关", "No")
t(71, "Not on this device", "Недоступно", "此设备不支持", "No disponible aquí")
t(72, "Gas", "Газ", "油门", "Acelerar")
t(73, "Brake", "Тормоз", "刹车", "Frenar")
# shop
t(100, "Watch a video", "Смотреть видео", "观看视频", "Ver un vídeo")
t(101, "A short video pays for the next repair", "Короткое видео оплатит следующий ремонт",
  "看一段短视频，下次维修就有钱了", "Un vídeo corto paga la próxima reparación")
t(102, "+T$1,000", "+T$1,000", "+T$1,000", "+T$1,000")
t(103, "Your money", "Ваши деньги", "你的资金", "Tu dinero")
# loading overlay
t(110, "Loading…", "Загрузка…", "加载中…", "Cargando…")
t(111, "Brake before the corner, not in it: loose cargo slides.",
  "Тормозите до поворота, а не в нём: груз в кузове скользит.",
  "在弯道前刹车，而不是在弯道中：车斗里的货物会滑动。",
  "Frena antes de la curva, no en ella: la carga suelta resbala.")
t(112, "Explosive cargo goes off on one hard hit. Drive gently.",
  "Взрывоопасный груз срабатывает от одного сильного удара. Езжайте мягко.",
  "易爆货物一次猛烈撞击就会爆炸。请平稳驾驶。",
  "La carga explosiva estalla con un solo golpe fuerte. Conduce con suavidad.")
t(113, "A damaged truck is slower. Repair it in the garage.",
  "Повреждённый грузовик едет медленнее. Почините его в гараже.",
  "受损的卡车会变慢。去车库修理吧。", "Un camión dañado es más lento. Repáralo en el taller.")
t(114, "Lost cargo costs money: every item counts in the reward.",
  "Потерянный груз стоит денег: в награде считается каждый ящик.",
  "丢失货物会损失收入：每一件都计入奖励。",
  "La carga perdida cuesta dinero: cada bulto cuenta en la recompensa.")
t(115, "Open the map to see the whole route.", "Откройте карту, чтобы увидеть весь маршрут.",
  "打开地图查看完整路线。", "Abre el mapa para ver toda la ruta.")
t(116, "Paint your truck in the garage for free.", "Перекрасить грузовик в гараже можно бесплатно.",
  "在车库里可以免费给卡车喷漆。", "En el taller puedes pintar tu camión gratis.")
t(117, "The handbrake turns the truck tight, but the cargo feels it.",
  "Ручник помогает развернуться, но груз это почувствует.",
  "手刹能让卡车急转，但货物会受到冲击。",
  "El freno de mano ayuda a girar cerrado, pero la carga lo nota.")
t(118, "Try the steering wheel or tilt controls in the settings.",
  "В настройках можно выбрать руль или управление наклоном.",
  "可以在设置中改用方向盘或重力感应操控。",
  "En los ajustes puedes elegir el volante o la inclinación.")
# graphics levels -1 to 3
t(160, "Very low", "Очень низкая", "极低", "Muy baja")
t(161, "Low", "Низкая", "低", "Baja")
t(162, "Medium", "Средняя", "中", "Media")
t(163, "High", "Высокая", "高", "Alta")
t(164, "Ultra", "Максимальная", "极高", "Ultra")
# the second settings page: interface size and the keys page ({key}, {action}, {other}: filled in)
t(165, "Interface size", "Размер интерфейса", "界面大小", "Tamaño de la interfaz")
t(166, "Keys and buttons", "Клавиши и кнопки", "按键与手柄", "Teclas y botones")
t(167, "Change", "Изменить", "修改", "Cambiar")
t(168, "Keyboard", "Клавиатура", "键盘", "Teclado")
t(169, "Gamepad", "Геймпад", "手柄", "Mando")
t(170, "Defaults", "Сбросить", "恢复默认", "Restablecer")
t(171, "Steer left", "Руль влево", "向左转", "Girar a la izquierda")
t(172, "Steer right", "Руль вправо", "向右转", "Girar a la derecha")
t(173, "Handbrake", "Ручник", "手刹", "Freno de mano")
t(174, "Tilt left", "Наклон влево", "向左倾斜", "Inclinar a la izquierda")
t(175, "Tilt right", "Наклон вправо", "向右倾斜", "Inclinar a la derecha")
t(176, "Camera", "Камера", "视角", "Cámara")
t(177, "Lights", "Фары", "车灯", "Luces")
t(178, "Map", "Карта", "地图", "Mapa")
t(179, "Pause / back", "Пауза / назад", "暂停 / 返回", "Pausa / atrás")
t(180, "Tap an action, then press its new key.", "Нажмите на действие, затем новую клавишу.",
  "点击一项操作，再按下新的按键。", "Toca una acción y pulsa su nueva tecla.")
t(181, "Press a key for “{action}”… Esc cancels.", "Нажмите клавишу для «{action}»… Esc — отмена.",
  "请为“{action}”按下按键…… 按 Esc 取消。", "Pulsa una tecla para «{action}»… Esc cancela.")
t(182, "Press a gamepad button for “{action}”… Esc cancels.",
  "Нажмите кнопку геймпада для «{action}»… Esc — отмена.",
  "请为“{action}”按下手柄按钮…… 按 Esc 取消。", "Pulsa un botón del mando para «{action}»… Esc cancela.")
t(183, "{key} now does “{action}”.", "{key} теперь — «{action}».", "{key} 现在用于“{action}”。",
  "{key} ahora es «{action}».")
t(184, "{key} moved here from “{other}”.", "{key} перенесена сюда с «{other}».", "{key} 已从“{other}”移到这里。",
  "{key} se ha movido aquí desde «{other}».")
t(185, "Swapped: “{other}” is now on {key}.", "Обмен: «{other}» теперь на {key}.", "已交换：“{other}”现在使用 {key}。",
  "Intercambio: «{other}» ahora usa {key}.")
t(186, "“{other}” would be left with nothing: change it first.",
  "«{other}» осталось бы без управления: сначала измените его.",
  "“{other}”将没有任何按键：请先修改它。", "«{other}» se quedaría sin control: cámbialo primero.")
t(187, "{key} is kept for the game itself.", "{key} занята самой игрой.", "{key} 由游戏保留，无法使用。",
  "{key} está reservada para el juego.")
t(188, "Cancelled.", "Отменено.", "已取消。", "Cancelado.")
t(189, "Default keys are back.", "Стандартные клавиши восстановлены.", "已恢复默认按键。",
  "Se han restablecido las teclas por defecto.")
t(190, "Default buttons are back.", "Стандартные кнопки восстановлены.", "已恢复默认手柄按钮。",
  "Se han restablecido los botones por defecto.")
t(191, "Connect a gamepad to test; its buttons can be set now.",
  "Подключите геймпад для проверки; кнопки можно задать уже сейчас.",
  "连接手柄即可测试；现在也能先设置按钮。",
  "Conecta un mando para probar; ya puedes asignar sus botones.")
# world interface labels
t(200, "New delivery", "Новый заказ", "新订单", "Nuevo encargo")
t(201, "Go", "Вперёд", "出发", "Vamos")
t(202, "Boosts", "Бонусы", "增益道具", "Mejoras")
t(203, "Fix cargo", "Закрепить груз", "固定货物", "Sujetar carga")
t(204, "Speed", "Скорость", "加速", "Velocidad")
t(205, "Repair", "Ремонт", "修理", "Reparar")
t(206, "The first boost is free", "Первый бонус бесплатно", "第一个增益道具免费", "La primera mejora es gratis")
t(207, "Drive", "Поехали", "开车", "Conducir")
t(208, "Delivered!", "Доставлено!", "送达！", "¡Entregado!")
t(209, "x2 (video)", "x2 (видео)", "x2（视频）", "x2 (vídeo)")
t(210, "Mission failed", "Задание провалено", "任务失败", "Misión fallida")
t(211, "The cargo did not make it.", "Груз не доехал.", "货物没能送达。", "La carga no llegó.")
t(212, "Restart", "Заново", "重来", "Reiniciar")
t(213, "Skip (video)", "Пропустить (видео)", "跳过（视频）", "Saltar (vídeo)")
t(214, "Paused", "Пауза", "已暂停", "En pausa")
t(215, "Resume", "Продолжить", "继续", "Seguir")
t(216, "Garage", "Гараж", "车库", "Taller")
t(217, "Hand", "Ручник", "手刹", "Mano")
t(218, "Against the clock", "На время", "限时", "Contrarreloj")
t(219, "Fragile cargo", "Хрупкий груз", "易碎货物", "Carga frágil")
t(220, "Fragile, against the clock", "Хрупкий, на время", "易碎，限时", "Frágil, contrarreloj")
t(221, "Explosive cargo", "Взрывоопасный груз", "易爆货物", "Carga explosiva")
t(222, "Explosive, against the clock", "Взрывоопасный, на время", "易爆，限时", "Explosiva, contrarreloj")
t(223, "AD", "ВИДЕО", "广告", "VÍDEO")
t(224, "Play", "Играть", "开始", "Jugar")

RANGE_ENDS = (299, 349, 399, 429, 459)


def table():
    rows = {}
    for source, texts in (("tools/texts", TEXTS), ("tools/worldnew", worldnew.TEXTS), ("tools/garage", garage.TEXTS)):
        for i, r in texts.items():
            if i in rows:
                raise SystemExit(f"text {i} is written twice ({rows[i][0]} and {source})")
            if i in RANGE_ENDS:
                raise SystemExit(f"text {i} ({source}) is a range's closing row; take another id")
            if len(r) != 4 or not all(r):
                raise SystemExit(f"text {i} ({source}) needs four non-empty texts")
            rows[i] = (source, r)
    lines = [json.dumps({"id": i, "lng1": r[0], "lng2": r[1], "lng3": r[2], "lng4": r[3]}, ensure_ascii=False)
             for i, (_, r) in sorted(rows.items())]
    lines += [json.dumps({"id": i}) for i in RANGE_ENDS]
    lines.sort(key=lambda line: json.loads(line)["id"])
    return ('{ "object": {\n  "name": "MyGameLocalization",\n'
            '  "components": [ { "type": "GameLocalization", "fields": { "clList": [\n'
            + ",\n".join("    " + line for line in lines) + "\n  ] } } ]\n} }\n")


def main(argv):
    return generated.write_or_check(argv, lambda root: {"templates/MyGameLocalization.json": table()},
                                    "tools/texts/texts.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
